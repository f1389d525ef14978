// The club-server double's demo library grown for the benchmark: large attachments on the work the
// demo member has unlocked, and 5,000 more works to search through.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DEMO = fileURLToPath(new URL('../devserver/fixture/demo.json', import.meta.url));

export const UNLOCKED_WORK = '步兵机器人视觉自瞄系统';
export const MIB = 1024 * 1024;
export const LARGE_FILES = [
  { title: '基准下载 50 MiB', name: 'bench-50mib.bin', size: 50 * MIB },
  { title: '基准下载 300 MB', name: 'bench-300mb.bin', size: 300 * 1000 * 1000 },
];
export const EXTRA_WORKS = 5000;
// Only a few of the extra works carry this word, so a search for it changes the whole page.
export const SEARCH_WORD = '检索基准';

export async function writeBenchFixture(folder) {
  const fixture = JSON.parse(await readFile(DEMO, 'utf8'));
  const granuleIds = fixture.projects.flatMap((work) => work.granules.map((g) => g.id));
  let nextGranule = Math.max(...granuleIds) + 1;
  const unlocked = fixture.projects.find((work) => work.title === UNLOCKED_WORK);
  for (const file of LARGE_FILES) {
    unlocked.granules.push({
      id: nextGranule++,
      kind: 'structure',
      title: file.title,
      note_text: '',
      file: { name: file.name, size: file.size },
    });
  }
  const template = fixture.projects[0];
  let nextWork = Math.max(...fixture.projects.map((work) => work.id)) + 1;
  for (let i = 0; i < EXTRA_WORKS; i++) {
    fixture.projects.push({
      ...template,
      id: nextWork++,
      title: i % 1000 === 7 ? `${SEARCH_WORD}作品 ${i}` : `训练作品 ${i}`,
      intro: `第 ${i} 号训练作品的简介`,
      year: 2015 + (i % 11),
      tags: [`标签${i % 40}`],
      granules: [],
    });
  }
  const file = path.join(folder, 'bench-fixture.json');
  await writeFile(file, JSON.stringify(fixture));
  return file;
}
