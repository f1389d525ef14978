import {
  emptyDrafts,
  initialFacts,
  MAX_ATTACHMENT_BYTES,
  oversizeSizeText,
  wizardHasInput,
} from './wizardRules';

describe('oversizeSizeText', () => {
  it.each([
    // one decimal already reads above the limit
    { bytes: 60 * 1048576, text: '60.0 MB' },
    { bytes: Math.round(50.06 * 1048576), text: '50.1 MB' },
    // one decimal reads as the limit: two decimals
    { bytes: Math.round(50.02 * 1048576), text: '50.02 MB' },
    // two decimals still read as the limit: the byte count
    { bytes: MAX_ATTACHMENT_BYTES + 1, text: '52428801 B' },
    { bytes: MAX_ATTACHMENT_BYTES + 5000, text: '52433800 B' },
  ])('$bytes bytes read "$text"', ({ bytes, text }) => {
    expect(oversizeSizeText(bytes)).toBe(text);
  });
});

describe('wizardHasInput', () => {
  const year = String(new Date().getFullYear());
  const drafts = emptyDrafts();
  const withNote = drafts.map((draft, index) =>
    index === 2 ? { ...draft, note: '电机过热' } : draft,
  );
  const withFile = drafts.map((draft, index) =>
    index === 0 ? { ...draft, file: new File(['x'], 'a.pdf') } : draft,
  );

  it.each([
    ['nothing', initialFacts(), drafts, [], '', false],
    ['only white space', { ...initialFacts(), title: '  ', intro: '\n' }, drafts, [], ' ', false],
    ['a title', { ...initialFacts(), title: '小车' }, drafts, [], '', true],
    ['an award', { ...initialFacts(), awardLevel: '一等奖' }, drafts, [], '', true],
    ['another year', { ...initialFacts(), year: '2019' }, drafts, [], '', true],
    ['an emptied year', { ...initialFacts(), year: '' }, drafts, [], '', true],
    [
      'the current year typed again',
      { ...initialFacts(), year: ` ${year}` },
      drafts,
      [],
      '',
      false,
    ],
    ['a granule note', initialFacts(), withNote, [], '', true],
    ['a granule file', initialFacts(), withFile, [], '', true],
    ['a tag', initialFacts(), drafts, ['PID'], '', true],
    ['a tag being typed', initialFacts(), drafts, [], 'PI', true],
  ])('%s', (_what, facts, granules, tags, tagInput, held) => {
    expect(wizardHasInput(facts, granules, tags, tagInput)).toBe(held);
  });
});
