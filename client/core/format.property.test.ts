// Invariants of the shared text helpers over any input: what each promises for every value, not
// for a handful of examples.
import fc from 'fast-check';
import { formatDateTime, formatPoints, formatSize, oneLineExcerpt, trimText } from './format';

const EDGE_SPACE = /^\p{White_Space}|\p{White_Space}$/u;
const SPACES = fc.constantFrom(' ', '\u3000', '\u00a0', '\n', '\r\n', '\t', '\u2028');
const spaced = fc
  .array(fc.oneof(fc.string({ unit: 'binary' }), SPACES), { maxLength: 8 })
  .map((pieces) => pieces.join(''));

describe('trimText', () => {
  it('leaves no white space at either end, is idempotent, and keeps the inside whole', () => {
    fc.assert(
      fc.property(spaced, (text) => {
        const trimmed = trimText(text);
        expect(trimmed).not.toMatch(EDGE_SPACE);
        expect(trimText(trimmed)).toBe(trimmed);
        expect(text.includes(trimmed)).toBe(true);
      }),
    );
  });

  it('ignores white space added at the ends', () => {
    fc.assert(
      fc.property(spaced, SPACES, SPACES, (text, before, after) => {
        expect(trimText(before + text + after)).toBe(trimText(text));
      }),
    );
  });
});

describe('oneLineExcerpt', () => {
  it('is one line of at most the length asked, and the text itself when it fits', () => {
    fc.assert(
      fc.property(spaced, fc.integer({ min: 1, max: 40 }), (text, maxLength) => {
        const excerpt = oneLineExcerpt(text, maxLength);
        const characters = Array.from(excerpt);
        expect(characters.length).toBeLessThanOrEqual(maxLength);
        expect(excerpt).not.toMatch(/[\n\r\u2028\u2029]|\p{White_Space}{2}/u);
        const whole = Array.from(trimText(text).replace(/\p{White_Space}+/gu, ' '));
        if (whole.length <= maxLength) expect(excerpt).toBe(whole.join(''));
        else {
          expect(characters.at(-1)).toBe('…');
          expect(whole.join('').startsWith(characters.slice(0, -1).join(''))).toBe(true);
        }
      }),
    );
  });
});

const UNITS: Record<string, number> = { B: 1, KB: 1024, MB: 1048576 };
const SIZE = /^(\d+(?:\.\d)?) (B|KB|MB)$/;

describe('formatSize', () => {
  it('picks the unit by the thresholds and is within half a tenth of that unit', () => {
    fc.assert(
      fc.property(fc.nat({ max: 2 ** 42 }), (bytes) => {
        const match = SIZE.exec(formatSize(bytes));
        expect(match).not.toBeNull();
        const [, amount, unit] = match!;
        const expectedUnit = bytes < 1024 ? 'B' : bytes < 1048576 ? 'KB' : 'MB';
        expect(unit).toBe(expectedUnit);
        if (unit === 'B') expect(amount).toBe(String(bytes));
        else {
          expect(amount).toMatch(/\.\d$/);
          const shown = Number(amount) * UNITS[unit];
          expect(Math.abs(shown - bytes)).toBeLessThanOrEqual(UNITS[unit] * 0.05);
        }
      }),
    );
  });

  it('never shows a smaller amount for more bytes in the same unit', () => {
    fc.assert(
      fc.property(fc.nat({ max: 2 ** 42 }), fc.nat({ max: 4096 }), (bytes, more) => {
        const [, a, unitA] = SIZE.exec(formatSize(bytes))!;
        const [, b, unitB] = SIZE.exec(formatSize(bytes + more))!;
        if (unitA === unitB) expect(Number(b)).toBeGreaterThanOrEqual(Number(a));
      }),
    );
  });
});

describe('formatPoints', () => {
  it('shows a whole number bare and any other with one decimal, within half a tenth', () => {
    const points = fc.oneof(
      fc.integer({ min: -1000, max: 1000 }),
      fc.double({ min: -1000, max: 1000, noNaN: true }),
      fc.integer({ min: -10000, max: 10000 }).map((hundredths) => hundredths / 100),
    );
    fc.assert(
      fc.property(points, (value) => {
        const shown = formatPoints(value);
        expect(shown).toMatch(Number.isInteger(value) ? /^-?\d+$/ : /^-?\d+\.\d$/);
        expect(Math.abs(Number(shown) - value)).toBeLessThanOrEqual(0.05 + 1e-9);
      }),
    );
  });

  it('shows "—" for anything that is not a finite number', () => {
    for (const value of [null, undefined, Number.NaN, Infinity, -Infinity]) {
      expect(formatPoints(value)).toBe('—');
    }
  });
});

const pad = (n: number, width = 2) => String(Math.abs(n)).padStart(width, '0');
const instant = fc.date({
  min: new Date('1000-01-01T00:00:00Z'),
  max: new Date('9999-12-30T00:00:00Z'),
  noInvalidDate: true,
});
const offsetMinutes = fc.integer({ min: -14 * 60, max: 14 * 60 });

function isoWithOffset(date: Date, offset: number, seconds: string): string {
  const shifted = new Date(date.getTime() + offset * 60_000);
  const zone =
    offset === 0
      ? 'Z'
      : `${offset < 0 ? '-' : '+'}${pad(Math.trunc(offset / 60))}:${pad(offset % 60)}`;
  const day = `${pad(shifted.getUTCFullYear(), 4)}-${pad(shifted.getUTCMonth() + 1)}-${pad(shifted.getUTCDate())}`;
  return `${day}T${pad(shifted.getUTCHours())}:${pad(shifted.getUTCMinutes())}${seconds}${zone}`;
}

describe('formatDateTime', () => {
  it('shows one instant the same whatever offset it is written with, seconds dropped', () => {
    fc.assert(
      fc.property(
        instant,
        offsetMinutes,
        fc.constantFrom('', ':00', ':59', ':59.999', ':30,5'),
        (date, offset, seconds) => {
          const minute = new Date(date);
          minute.setUTCSeconds(0, 0);
          const shown = formatDateTime(isoWithOffset(minute, offset, seconds));
          expect(shown).toMatch(/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}$/);
          expect(shown).toBe(formatDateTime(isoWithOffset(minute, 0, '')));
          const local = `${pad(minute.getFullYear(), 4)}-${pad(minute.getMonth() + 1)}-${pad(minute.getDate())} ${pad(minute.getHours())}:${pad(minute.getMinutes())}`;
          expect(shown).toBe(local);
        },
      ),
    );
  });

  it('shows a text that is no real time unchanged, whatever it holds', () => {
    const outOfRange = fc
      .tuple(
        fc.integer({ min: 1, max: 19 }),
        fc.integer({ min: 0, max: 39 }),
        fc.integer({ min: 0, max: 29 }),
        fc.integer({ min: 0, max: 69 }),
        fc.constantFrom('', 'Z', '+08:00', '+25:00', '-00:99'),
      )
      .filter(([month, day, hour, minute, zone]) => {
        const daysInMonth = new Date(Date.UTC(2026, month, 0)).getUTCDate();
        const real = month <= 12 && day >= 1 && day <= daysInMonth && hour <= 23 && minute <= 59;
        return !real || /25|99/.test(zone);
      })
      .map(
        ([month, day, hour, minute, zone]) =>
          `2026-${pad(month)}-${pad(day)}T${pad(hour)}:${pad(minute)}${zone}`,
      );
    fc.assert(
      fc.property(fc.oneof(fc.string(), outOfRange), (text) => {
        const shown = formatDateTime(text);
        if (text === '') expect(shown).toBe('—');
        else if (!/^\s*\d{4}-\d{2}-\d{2}/.test(text)) expect(shown).toBe(text);
      }),
    );
    fc.assert(
      fc.property(outOfRange, (text) => {
        expect(formatDateTime(text)).toBe(text);
      }),
    );
  });
});
