import {
  applyTheme,
  darkenColor,
  isThemeColor,
  logoFileProblem,
  logoUrl,
  parseBrandColor,
  tintColor,
  toHexColor,
} from './branding';
import type { ClubSettings } from './records';
import { initSessionStore, setServerBase } from './session';
import { MemoryStorage } from './testing/memory-storage';

const settings = (overrides: Partial<ClubSettings>): ClubSettings => ({
  club_name: '齿轮社',
  theme_color: '#1a73e8',
  welcome_text: '欢迎',
  logo_url: null,
  logo_updated_at: null,
  ...overrides,
});

function themeVariables() {
  const style = document.documentElement.style;
  return {
    brand: style.getPropertyValue('--brand'),
    dark: style.getPropertyValue('--brand-dark'),
    tint: style.getPropertyValue('--brand-tint'),
    title: document.title,
  };
}

describe('colour math', () => {
  it.each([
    ['#0B57D0', '#0944A2', '#E2EBF9'],
    ['#1a73e8', '#145AB5', '#E4EEFC'],
    ['#4B4B4B', '#3B3B3B', '#E9E9E9'],
    ['#FFFFFF', '#C7C7C7', '#FFFFFF'],
    ['#000000', '#000000', '#E0E0E0'],
    ['1a73e8', '#145AB5', '#E4EEFC'],
    ['  #1A73E8\n', '#145AB5', '#E4EEFC'],
    ['blue', '#0944A2', '#E2EBF9'],
    ['#1a73e', '#0944A2', '#E2EBF9'],
    ['##1a73e8', '#0944A2', '#E2EBF9'],
  ])('%j darkens to %s and tints to %s', (color, dark, tint) => {
    expect(darkenColor(color)).toBe(dark);
    expect(tintColor(color)).toBe(tint);
  });

  it.each([
    ['#0b57d0', [11, 87, 208]],
    ['FFFFFF', [255, 255, 255]],
    ['#GGGGGG', [11, 87, 208]],
  ])('parses %s', (color, rgb) => {
    expect(parseBrandColor(color)).toEqual(rgb);
  });

  it.each([
    [[58.5, 0, 255], '#3B00FF'],
    [[58.49, 0.5, 254.5], '#3A01FF'],
    [[-3, 300, 15.5], '#00FF10'],
  ])('writes %j as %s', (rgb, hex) => {
    const [red, green, blue] = rgb;
    expect(toHexColor(red, green, blue)).toBe(hex);
  });

  it('honours factor and weight', () => {
    expect(darkenColor('#646464', 0.5)).toBe('#323232');
    expect(tintColor('#000000', 0.5)).toBe('#808080');
  });
});

describe('applyTheme', () => {
  it.each([
    [null, { brand: '#0B57D0', dark: '#0944A2', tint: '#E2EBF9', title: 'Gearloom' }],
    [settings({}), { brand: '#1A73E8', dark: '#145AB5', tint: '#E4EEFC', title: '齿轮社' }],
    [
      settings({ theme_color: ' 1a73e8 ', club_name: '' }),
      { brand: '#1A73E8', dark: '#145AB5', tint: '#E4EEFC', title: 'Gearloom' },
    ],
  ])('applies %j', (applied, expected) => {
    applyTheme(applied);
    expect(themeVariables()).toEqual(expected);
  });

  it.each<unknown>([
    'teal',
    'transparent',
    'url(http://elsewhere.example/x)',
    '#1a73e8; color: red',
    42,
    ['#1a73e8'],
    { r: 1 },
  ])('gives the default colours for the theme colour %j', (theme_color) => {
    applyTheme(settings({ theme_color: theme_color as string }));
    expect(themeVariables()).toEqual({
      brand: '#0B57D0',
      dark: '#0944A2',
      tint: '#E2EBF9',
      title: '齿轮社',
    });
  });
});

describe('logoUrl', () => {
  beforeAll(async () => {
    await initSessionStore({
      persistent: new MemoryStorage(),
      perRun: new MemoryStorage(),
      tokenVault: null,
    });
    setServerBase('http://club.example:8000');
  });

  it.each([
    [settings({ logo_url: null }), null],
    [settings({ logo_url: '' }), null],
    [settings({ logo_url: '/media/logo.png' }), 'http://club.example:8000/media/logo.png'],
    [
      settings({ logo_url: '/media/logo.png', logo_updated_at: '2024-05-01T10:20:30+08:00' }),
      'http://club.example:8000/media/logo.png?v=2024-05-01T10%3A20%3A30%2B08%3A00',
    ],
    [
      settings({ logo_url: '/logo', logo_updated_at: "a b(1)!~*'_版" }),
      "http://club.example:8000/logo?v=a%20b(1)!~*'_%E7%89%88",
    ],
    [settings({ logo_url: '@evil.example/x.png' }), null],
    [settings({ logo_url: '//evil.example/x.png' }), null],
    [settings({ logo_url: '/\\evil.example/x.png' }), null],
    [settings({ logo_url: 'media/logo.png' }), null],
    [settings({ logo_url: 'http://evil.example/x.png' }), null],
    [
      settings({ logo_url: '/@evil.example/x.png' }),
      'http://club.example:8000/@evil.example/x.png',
    ],
  ])('%#: builds %s', (given, address) => {
    expect(logoUrl(given)).toBe(address);
  });
});

describe('settings the club may save', () => {
  it.each([
    ['#0b57d0', true],
    ['#0B57D0', true],
    ['0B57D0', false],
    ['#0B57D', false],
    ['#0B57D0F', false],
    [' #0B57D0', false],
    ['#GGGGGG', false],
  ])('colour %j valid: %s', (text, valid) => {
    expect(isThemeColor(text)).toBe(valid);
  });

  it.each([
    ['logo.png', 2097152, null],
    ['logo.png', 2097153, 'size'],
    ['LOGO.JPEG', 10, null],
    ['a.b.webp', 10, null],
    ['anim.gif', 0, null],
    ['logo.svg', 10, 'type'],
    // a name without a dot is its own extension
    ['png', 10, null],
    ['logo', 10, 'type'],
    ['logo.', 10, 'type'],
    ['logo.svg', 2097153, 'type'],
  ])('logo %s of %i bytes: %s', (name, size, problem) => {
    expect(logoFileProblem({ name, size })).toBe(problem);
  });
});
