// Text helpers shared by the views: trimming, times and byte counts.

const EDGE_WHITE_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;

/** Removes white space at both ends: Unicode spaces (U+3000, U+00A0, …) and line breaks. */
export function trimText(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, '');
}

const WHITE_SPACE_RUN = /\p{White_Space}+/gu;

/**
 * A text on one line, at most `maxLength` characters: white space runs (line breaks included)
 * become one space, and a longer text is cut and ends in "…".
 */
export function oneLineExcerpt(text: string, maxLength: number): string {
  const characters = Array.from(trimText(text).replace(WHITE_SPACE_RUN, ' '));
  if (characters.length <= maxLength) return characters.join('');
  return `${characters.slice(0, maxLength - 1).join('')}…`;
}

const ISO_TIME =
  /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?$/i;

function offsetMinutes(zone: string): number {
  if (zone.toUpperCase() === 'Z') return 0;
  const sign = zone.startsWith('-') ? -1 : 1;
  const digits = zone.slice(1).replace(':', '');
  return sign * (Number(digits.slice(0, 2)) * 60 + Number(digits.slice(2, 4) || '0'));
}

function daysInMonth(year: number, month: number): number {
  const lastDay = new Date(0);
  lastDay.setUTCFullYear(year, month, 0);
  return lastDay.getUTCDate();
}

// The date setters roll a day 0 or a minute 75 over into its neighbour: such a text is no time.
function isRealTime(y: number, mo: number, d: number, h: number, mi: number, s: number): boolean {
  const validDate = mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, mo);
  return validDate && h <= 23 && mi <= 59 && s <= 59;
}

function isRealOffset(zone: string): boolean {
  if (zone.toUpperCase() === 'Z') return true;
  const digits = zone.slice(1).replace(':', '');
  return Number(digits.slice(0, 2)) <= 23 && Number(digits.slice(2, 4) || '0') <= 59;
}

// Parsed by hand: engines disagree on date-only forms (UTC), space separators and long fractions.
function parseIsoTime(text: string): Date | null {
  const match = ISO_TIME.exec(text.trim());
  if (!match) return null;
  const [, year, month, day, hour = '0', minute = '0', second = '0', zone] = match;
  const fields = [year, month, day, hour, minute, second].map(Number);
  const [y, mo, d, h, mi, s] = fields;
  if (!isRealTime(y, mo, d, h, mi, s) || (zone !== undefined && !isRealOffset(zone))) return null;
  const date = new Date(0);
  if (zone === undefined) {
    date.setFullYear(y, mo - 1, d);
    date.setHours(h, mi, s, 0);
  } else {
    date.setUTCFullYear(y, mo - 1, d);
    date.setUTCHours(h, mi - offsetMinutes(zone), s, 0);
  }
  return Number.isNaN(date.getTime()) ? null : date;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

/**
 * An ISO 8601 time as local `yyyy-MM-dd HH:mm`, seconds dropped. "—" when there is none;
 * a text that is not such a time is shown unchanged.
 */
export function formatDateTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = parseIsoTime(value);
  if (!date) return value;
  const year = String(date.getFullYear()).padStart(4, '0');
  const day = `${year}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
  return `${day} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

// One decimal, an exact half going up; integer arithmetic keeps halves such as 1280 / 1024 exact.
function oneDecimal(bytes: number, unit: number): string {
  const tenths = Math.round((bytes * 10) / unit);
  return `${Math.floor(tenths / 10)}.${tenths % 10}`;
}

/** A byte count as "{n} B", "{x} KB" or "{x} MB"; "—" when there is none. */
export function formatSize(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined || Number.isNaN(bytes)) return '—';
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1048576) return `${oneDecimal(bytes, 1024)} KB`;
  return `${oneDecimal(bytes, 1048576)} MB`;
}

/** Points as "—" when there are none, a whole number without decimals, else with one decimal. */
export function formatPoints(points: number | null | undefined): string {
  if (points === null || points === undefined || !Number.isFinite(points)) return '—';
  return Number.isInteger(points) ? String(points) : points.toFixed(1);
}

/**
 * A finite number as plain decimal text, never in exponent form (1e-7 gives "0.0000001"), with
 * exactly the digits of its shortest form: for a server reading a decimal, and for editing.
 */
export function decimalText(value: number): string {
  const text = String(value);
  const exponentForm = /^(-?)(\d+)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!exponentForm) return text;
  const [, sign, whole, fraction = '', exponent] = exponentForm;
  const digits = whole + fraction;
  const point = whole.length + Number(exponent);
  if (point <= 0) return `${sign}0.${'0'.repeat(-point)}${digits}`;
  if (point >= digits.length) return sign + digits + '0'.repeat(point - digits.length);
  return `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}
