import {
  CLAIM_STATUS_LABELS,
  GRANULE_KINDS,
  PROJECT_STATUS_LABELS,
  UNLOCK_STATUS_LABELS,
  granuleKindLabel,
  isReviewStatus,
  isUnlockState,
  statusBadge,
} from './records';

describe('granule kinds', () => {
  it('keeps the six kinds in display order', () => {
    expect(GRANULE_KINDS.map((kind) => kind.key)).toEqual([
      'structure',
      'electro',
      'algorithm',
      'vision',
      'bom',
      'pitfalls',
    ]);
  });

  it.each([
    ['vision', '机器视觉'],
    ['pitfalls', '踩坑复盘'],
    ['hydraulics', 'hydraulics'],
  ])('labels %s as %s', (key, label) => {
    expect(granuleKindLabel(key)).toBe(label);
  });
});

describe('statusBadge', () => {
  it.each([
    [UNLOCK_STATUS_LABELS, 'pending', '审批中', 'st-pending'],
    [UNLOCK_STATUS_LABELS, 'approved', '已解锁', 'st-approved'],
    [PROJECT_STATUS_LABELS, 'approved', '已上架', 'st-approved'],
    [PROJECT_STATUS_LABELS, 'rejected', '已打回', 'st-rejected'],
    [CLAIM_STATUS_LABELS, 'rejected', '已驳回', 'st-rejected'],
    [CLAIM_STATUS_LABELS, 'archived', 'archived', ''],
    [CLAIM_STATUS_LABELS, 'toString', 'toString', ''],
  ])('shows %#: %s as %s', (labels, status, text, className) => {
    expect(statusBadge(labels, status)).toEqual({ text, className });
  });
});

describe('status guards', () => {
  it.each([
    ['pending', true, true],
    ['approved', true, true],
    ['rejected', true, true],
    ['none', false, true],
    ['Pending', false, false],
    ['toString', false, false],
    ['', false, false],
    [null, false, false],
    [undefined, false, false],
  ])('%j: review status %s, unlock state %s', (value, review, unlock) => {
    expect([isReviewStatus(value), isUnlockState(value)]).toEqual([review, unlock]);
  });
});
