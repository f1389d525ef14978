/// <reference types="node" />
import {
  decimalText,
  formatDateTime,
  formatPoints,
  formatSize,
  oneLineExcerpt,
  trimText,
} from './format';

describe('formatDateTime', () => {
  const originalZone = process.env.TZ;
  beforeAll(() => {
    // Half-hour offset, no daylight saving: catches minute handling and keeps expectations fixed.
    process.env.TZ = 'Asia/Kolkata';
  });
  afterAll(() => {
    process.env.TZ = originalZone;
  });

  it.each([
    ['2024-03-05T09:07:59', '2024-03-05 09:07'],
    ['2024-03-05T09:07:59.999999', '2024-03-05 09:07'],
    ['2024-03-05 09:07', '2024-03-05 09:07'],
    ['2024-03-05', '2024-03-05 00:00'],
    ['2024-03-05T01:30:45Z', '2024-03-05 07:00'],
    ['2024-03-05T01:30:45.123z', '2024-03-05 07:00'],
    ['2024-12-31T23:59:59+08:00', '2024-12-31 21:29'],
    ['2024-12-31T20:00:00-05:00', '2025-01-01 06:30'],
    ['2024-06-01T00:10:00+0530', '2024-06-01 00:10'],
    ['2024-06-01T00:10:00+00', '2024-06-01 05:40'],
  ])('%s shows as %s', (iso, shown) => {
    expect(formatDateTime(iso)).toBe(shown);
  });

  it.each([
    [null, '—'],
    [undefined, '—'],
    ['', '—'],
    ['not a time', 'not a time'],
    ['2026-01-00T00:00', '2026-01-00T00:00'],
    ['2026-02-29T10:00Z', '2026-02-29T10:00Z'],
    ['2026-03-01T24:00', '2026-03-01T24:00'],
    ['2026-03-01T10:00+25:00', '2026-03-01T10:00+25:00'],
    ['2024-02-29T10:00', '2024-02-29 10:00'],
  ])('%s shows as %s', (value, shown) => {
    expect(formatDateTime(value)).toBe(shown);
  });
});

describe('formatSize', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1075, '1.0 KB'],
    [1280, '1.3 KB'],
    [1536, '1.5 KB'],
    [1048575, '1024.0 KB'],
    [1048576, '1.0 MB'],
    [1310720, '1.3 MB'],
    [52428800, '50.0 MB'],
    [5368709120, '5120.0 MB'],
  ])('%s bytes show as %s', (bytes, shown) => {
    expect(formatSize(bytes)).toBe(shown);
  });
});

describe('oneLineExcerpt', () => {
  it.each([
    ['全向轮底盘', 5, '全向轮底盘'],
    ['全向轮底盘设计', 5, '全向轮底…'],
    ['  第一行\n\n第二行\u3000\t第三行 ', 20, '第一行 第二行 第三行'],
    ['行\n'.repeat(3000), 10, '行 行 行 行 行…'],
    ['😀😀😀😀', 3, '😀😀…'],
  ])('%j within %i characters is %j', (text, maxLength, excerpt) => {
    expect(oneLineExcerpt(text, maxLength)).toBe(excerpt);
  });
});

describe('trimText', () => {
  it.each([
    ['\u3000 名称 \u3000', '名称'],
    ['\r\n\tserver\n', 'server'],
    ['\u00a0a b\u2003', 'a b'],
    ['\u0085x\u2028', 'x'],
    ['inner\u3000space', 'inner\u3000space'],
  ])('trims %j to %j', (text, trimmed) => {
    expect(trimText(text)).toBe(trimmed);
  });
});

describe('formatPoints', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    [12, '12'],
    [0, '0'],
    [12.5, '12.5'],
    [0.5, '0.5'],
    [12.25, '12.3'],
  ])('shows %s as %s', (points, shown) => {
    expect(formatPoints(points)).toBe(shown);
  });
});

describe('decimalText', () => {
  it.each([
    [12, '12'],
    [0.5, '0.5'],
    [12.25, '12.25'],
    [-3, '-3'],
    [1e-7, '0.0000001'],
    [1.25e-7, '0.000000125'],
    [-2.5e-8, '-0.000000025'],
    [1e21, '1000000000000000000000'],
    [1.5e22, '15000000000000000000000'],
  ])('%s is written %j', (value, text) => {
    expect(decimalText(value)).toBe(text);
    expect(Number(decimalText(value))).toBe(value);
  });
});
