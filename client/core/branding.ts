// The club's branding: the brand colours for the style sheet, the document title, the logo address.

import { trimText } from './format';
import type { ClubSettings } from './records';
import { getServerBase } from './session';

export const DEFAULT_SETTINGS: Readonly<ClubSettings> = {
  club_name: 'Gearloom',
  theme_color: '#0B57D0',
  welcome_text: '机器人竞赛项目知识传承平台',
  logo_url: null,
  logo_updated_at: null,
};

export type Rgb = readonly [number, number, number];

/** #0B57D0, for colour texts that do not parse. */
const FALLBACK_BRAND_RGB: Rgb = [11, 87, 208];

const HEX_COLOR = /^#?([0-9a-f]{6})$/i;

/** The red, green and blue of a `#RRGGBB` text ("#" optional, spaces around ignored). */
export function parseBrandColor(text: string): Rgb {
  const match = HEX_COLOR.exec(trimText(text));
  if (!match) return FALLBACK_BRAND_RGB;
  const value = parseInt(match[1], 16);
  return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
}

// Nearest integer with halves going up, then clamped to a byte.
function toByte(component: number): number {
  return Math.min(255, Math.max(0, Math.round(component)));
}

/** `#RRGGBB` in upper case. */
export function toHexColor(red: number, green: number, blue: number): string {
  const pairs = [red, green, blue].map((component) =>
    toByte(component).toString(16).toUpperCase().padStart(2, '0'),
  );
  return `#${pairs.join('')}`;
}

export function darkenColor(text: string, factor = 0.78): string {
  const [red, green, blue] = parseBrandColor(text);
  return toHexColor(red * factor, green * factor, blue * factor);
}

/** The colour mixed into white: `weight` of the colour, the rest white. */
export function tintColor(text: string, weight = 0.12): string {
  const mix = (component: number) => 255 * (1 - weight) + component * weight;
  const [red, green, blue] = parseBrandColor(text);
  return toHexColor(mix(red), mix(green), mix(blue));
}

// Only a plain #RRGGBB reaches the style sheet: anything else a server sends (a keyword such as
// `transparent`, a `url(...)`, a number) could hide the brand-coloured grounds under their white
// text or make the style fetch from elsewhere.
function brandColor(settings: ClubSettings | null | undefined): string {
  const text = settings?.theme_color;
  const match = typeof text === 'string' ? HEX_COLOR.exec(trimText(text)) : null;
  return match ? `#${match[1].toUpperCase()}` : DEFAULT_SETTINGS.theme_color;
}

/** The club's name, or the product's own while the settings give none. */
export function clubName(settings: ClubSettings | null | undefined): string {
  return settings?.club_name || DEFAULT_SETTINGS.club_name;
}

/** Sets the brand colour variables on the document root and the document title. */
export function applyTheme(settings: ClubSettings | null | undefined): void {
  const color = brandColor(settings);
  const root = document.documentElement.style;
  root.setProperty('--brand', color);
  root.setProperty('--brand-dark', darkenColor(color));
  root.setProperty('--brand-tint', tintColor(color));
  document.title = clubName(settings);
}

/**
 * The absolute address of the club logo, or null when there is none. The logo must be a path on
 * the club server: an address that the server's text would turn into another host (such as
 * "@elsewhere/x.png" or "//elsewhere/x.png") counts as no logo.
 */
export function logoUrl(settings: ClubSettings): string | null {
  const path = settings.logo_url;
  if (!path || !path.startsWith('/') || path.startsWith('//') || path.includes('\\')) return null;
  const version = settings.logo_updated_at
    ? `?v=${encodeURIComponent(settings.logo_updated_at)}`
    : '';
  const base = getServerBase();
  const address = base + path + version;
  try {
    return new URL(address).origin === new URL(base).origin ? address : null;
  } catch {
    return null;
  }
}

const THEME_COLOR = /^#[0-9a-f]{6}$/i;

/** A colour the club may save: "#" and exactly six hexadecimal digits, in either case. */
export function isThemeColor(text: string): boolean {
  return THEME_COLOR.test(text);
}

export const LOGO_EXTENSIONS: readonly string[] = ['png', 'jpg', 'jpeg', 'webp', 'gif'];

/** 2 MiB. */
export const LOGO_MAX_BYTES = 2097152;

/** Why a file cannot be the club logo, or null when it can: checked by name, then by size. */
export function logoFileProblem(file: { name: string; size: number }): 'type' | 'size' | null {
  const dot = file.name.lastIndexOf('.');
  const extension = (dot < 0 ? file.name : file.name.slice(dot + 1)).toLowerCase();
  if (!LOGO_EXTENSIONS.includes(extension)) return 'type';
  if (file.size > LOGO_MAX_BYTES) return 'size';
  return null;
}
