import { isServerAddress } from './server-address';

describe('isServerAddress', () => {
  it.each([
    'http://127.0.0.1:8000',
    'https://club.example.org',
    'http://192.168.1.20:8000/',
    '  http://localhost:8000  ',
    'HTTPS://Club.Example.org/api',
    'http://[::1]:8000',
  ])('accepts %j', (typed) => {
    expect(isServerAddress(typed)).toBe(true);
  });

  it.each([
    '',
    '   ',
    '192.168.1.20:8000',
    'localhost:8000',
    'club.example.org',
    'ftp://club.example.org',
    'file:///etc/passwd',
    'javascript:alert(1)',
    'http://',
    'https://',
    'http:/club.example.org',
    'http:club.example.org',
    'http://exa mple.org',
    'http://:8000',
  ])('refuses %j', (typed) => {
    expect(isServerAddress(typed)).toBe(false);
  });
});
