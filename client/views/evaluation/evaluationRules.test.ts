import { aFile, aRule } from '../../test-support/evaluation';
import {
  claimHasInput,
  chooseProofs,
  claimProblem,
  groupByCategory,
  isRuleDraftValid,
  matchesSearch,
  newRuleDraft,
} from './evaluationRules';

describe('chooseProofs', () => {
  it.each([
    ['photo.PNG', 1024, 0, ''],
    ['证书.jpeg', 10485760, 0, ''],
    ['证书.jpeg', 10485761, 0, '证书.jpeg（超过 10MB）'],
    ['photo', 1024, 0, 'photo（仅支持 png/jpg/jpeg/webp/bmp/gif）'],
    ['scan.pdf', 10485761, 0, 'scan.pdf（仅支持 png/jpg/jpeg/webp/bmp/gif）'],
    ['big.gif', 10485761, 6, 'big.gif（超过 10MB）'],
    ['seventh.webp', 1, 6, '至多 6 张，seventh.webp 未添加'],
  ])('%s of %i bytes with %i held: "%s"', (name, size, held, rejection) => {
    const { accepted, rejections } = chooseProofs(held, [aFile(name, size)]);
    expect(rejections).toEqual(rejection ? [rejection] : []);
    expect(accepted).toHaveLength(rejection ? 0 : 1);
  });

  it('keeps the first six of eight and names the seventh and eighth in order', () => {
    const files = Array.from({ length: 8 }, (_, index) => aFile(`p${index + 1}.png`));
    const { accepted, rejections } = chooseProofs(0, files);
    expect(accepted.map((file) => file.name)).toEqual([
      'p1.png',
      'p2.png',
      'p3.png',
      'p4.png',
      'p5.png',
      'p6.png',
    ]);
    expect(rejections.join('；')).toBe('至多 6 张，p7.png 未添加；至多 6 张，p8.png 未添加');
  });
});

describe('rule search and grouping', () => {
  const rule = aRule({
    category: '学业学术',
    name: 'RoboMaster 一等奖',
    detail: null,
    note: '需证书',
  });

  it.each([
    ['robomaster', true],
    ['  ROBO  ', true],
    ['证书', true],
    ['学业学术', false],
    ['   ', true],
    ['二等奖', false],
  ])('"%s" matches: %s', (search, matches) => {
    expect(matchesSearch(rule, search)).toBe(matches);
  });

  it('groups by category in order of first appearance, rules in list order', () => {
    const rules = [
      aRule({ id: 1, category: 'B' }),
      aRule({ id: 2, category: 'A' }),
      aRule({ id: 3, category: 'B' }),
    ];
    expect(
      groupByCategory(rules).map((group) => [group.category, group.rules.map((r) => r.id)]),
    ).toEqual([
      ['B', [1, 3]],
      ['A', [2]],
    ]);
  });
});

describe('rule drafts and pages', () => {
  it.each([
    ['', false],
    ['  ', false],
    ['abc', false],
    ['0', true],
    ['12.5', true],
  ])('points "%s" valid: %s', (points, valid) => {
    expect(isRuleDraftValid({ ...newRuleDraft(), name: '条目', points })).toBe(valid);
  });

  it('a new draft starts in the first category', () => {
    expect(newRuleDraft().category).toBe('学业学术');
  });
});

describe('claimHasInput', () => {
  const empty = { selectedRuleId: '', claimedPoints: '', description: '' };
  it.each([
    ['nothing', empty, 0, false],
    ['white space only', { ...empty, claimedPoints: ' ', description: '\n ' }, 0, false],
    ['a rule', { ...empty, selectedRuleId: '3' }, 0, true],
    ['points', { ...empty, claimedPoints: '2' }, 0, true],
    ['a description', { ...empty, description: '省赛一等奖' }, 0, true],
    ['a proof image', empty, 1, true],
  ])('%s', (_what, form, proofCount, held) => {
    expect(claimHasInput(form, proofCount)).toBe(held);
  });
});

describe('claimProblem', () => {
  const rule = aRule();
  it.each([
    ['no rule', undefined, 1, '', '请选择对应的综测细则条目'],
    ['no rule and nothing else either', undefined, 0, 'x', '请选择对应的综测细则条目'],
    ['no proof', rule, 0, '12', '请至少上传 1 张证明材料图片'],
    ['points that are no number', rule, 1, '1..2', '申报分值格式不正确'],
    ['blank points', rule, 1, ' ', ''],
    ['points typed', rule, 6, '0.5', ''],
  ])('%s: %j', (_case, chosen, proofs, points, problem) => {
    expect(claimProblem(chosen, proofs, points)).toBe(problem);
  });
});
