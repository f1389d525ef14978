import { MAX_ATTACHMENT_BYTES, oversizeSizeText } from './wizardRules';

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
