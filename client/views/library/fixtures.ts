import type { PagedList, Project } from '../../core/records';

/** Small work records for the library, detail and wizard tests; each field can be overridden. */
export function aProject(overrides: Partial<Project> = {}): Project {
  return {
    id: 1,
    title: '视觉分拣小车',
    track: '硬件赛道',
    tech_category: '机器视觉',
    award_level: '一等奖',
    year: 2025,
    intro: '基于视觉识别的全自动分拣小车',
    owner_username: 'lin',
    tags: [],
    status: 'approved',
    created_at: '2025-03-01T09:30:00',
    ...overrides,
  };
}

/** A page of works numbered from `firstId`, titled "作品 {id}". */
export function aPage(count: number, total: number, firstId = 1): PagedList<Project> {
  const items = Array.from({ length: count }, (_, index) =>
    aProject({ id: firstId + index, title: `作品 ${firstId + index}` }),
  );
  return { items, total };
}
