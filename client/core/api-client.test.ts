import {
  ApiError,
  connectionFailureText,
  describeError,
  parseContentDisposition,
  safeFileName,
} from './api-client';

const ONLINE_TEXT = '连不上服务器：请确认后端已启动，且在「服务器设置」里填写了正确的地址';
const OFFLINE_TEXT = '网络已断开：请先连上 Wi-Fi 或网线，再点「重试」';

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('parseContentDisposition', () => {
  it.each([
    [`attachment; filename*=utf-8''%E6%8A%A5%E5%91%8A.pdf`, '报告.pdf'],
    [`attachment; filename="my report.pdf"`, 'my report.pdf'],
    [`attachment; filename=plain.txt; size=3`, 'plain.txt'],
    [`attachment; filename="fallback.txt"; filename*=UTF-8''%E6%8A%A5.txt`, '报.txt'],
    [`attachment; filename*=UTF-8''%E6%8A%ZZ.txt; filename="plain.txt"`, 'plain.txt'],
    [`attachment; filename*=UTF-8''%E6%8A.txt; filename=plain.txt`, 'plain.txt'],
    [`attachment; filename*=UTF-8''%.txt`, 'download'],
    [`attachment; FILENAME*=Utf-8''a+b%20c.txt`, 'a+b c.txt'],
    [`attachment; filename*=UTF-8''  spaced%20name.txt  ; x=1`, 'spaced name.txt'],
    [`attachment; filename*=UTF-8'zh'%E6%8A%A5.txt; filename=x.txt`, 'x.txt'],
    [`attachment; filename*=UTF-8'zh'%E6%8A%A5.txt`, 'download'],
    [`attachment; filename=  a.txt  `, 'a.txt'],
    [`attachment; filename="../../etc/passwd"`, '../../etc/passwd'],
    [`attachment; filename="report; final.pdf"; size=3`, 'report; final.pdf'],
    [`attachment; filename="unclosed; size=3`, 'unclosed'],
    ['attachment', 'download'],
    ['', 'download'],
    [null, 'download'],
    [undefined, 'download'],
  ])('%j gives %j', (header, name) => {
    expect(parseContentDisposition(header)).toBe(name);
  });
});

describe('safeFileName', () => {
  it.each([
    ['报告 2024.pdf', '报告 2024.pdf'],
    ['name..with..dots.txt', 'name..with..dots.txt'],
    ['../../etc/passwd', 'passwd'],
    ['..\\..\\Windows\\win.ini', 'win.ini'],
    ['/home/member/.bashrc', 'bashrc'],
    ['.profile', 'profile'],
    ['...hidden.txt', 'hidden.txt'],
    [' . .profile', 'profile'],
    ['\u202E.bashrc', 'bashrc'],
    ['invoice\u202Etxt.exe', 'invoicetxt.exe'],
    [
      'a\u200Eb\u200Fc\u061Cd\u202Ae\u202Bf\u202Cg\u202Dh\u2066i\u2067j\u2068k\u2069.pdf',
      'abcdefghijk.pdf',
    ],
    ['报告\u200D表.pdf', '报告\u200D表.pdf'],
    ['..hidden/', 'download'],
    ['C:\\Users\\x\\Desktop\\evil.exe', 'evil.exe'],
    ['rep\u0000ort\n.pdf\u007f', 'report.pdf'],
    ['docs/', 'download'],
    ['..', 'download'],
    ['.', 'download'],
    ['a/ .. ', 'download'],
    [' \t ', 'download'],
    ['', 'download'],
  ])('%j becomes %j', (suggested, safe) => {
    expect(safeFileName(suggested)).toBe(safe);
  });
});

describe('describeError', () => {
  it.each([
    [new ApiError(0, 'stale text'), undefined, ONLINE_TEXT],
    [new ApiError(500, '数据库炸了'), undefined, '服务器开小差了，请稍后重试'],
    [
      new ApiError(502, '请求失败（HTTP 502）'),
      '加载失败，请稍后重试',
      '服务器开小差了，请稍后重试',
    ],
    [new ApiError(404, '作品不存在'), '加载失败，请稍后重试', '作品不存在'],
    [new ApiError(400, ''), '提交失败，请稍后重试', '提交失败，请稍后重试'],
    [new SyntaxError('Unexpected token'), '加载失败，请稍后重试', '加载失败，请稍后重试'],
    [new Error('disk full'), undefined, '操作失败，请稍后重试'],
    ['thrown text', undefined, '操作失败，请稍后重试'],
  ])('%#: %s shows %s', (error, fallback, text) => {
    expect(describeError(error, fallback)).toBe(text);
  });

  it('chooses the connection text when describing, not when failing', () => {
    const onLine = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    const failure = new ApiError(0, connectionFailureText());
    expect(failure.message).toBe(OFFLINE_TEXT);
    expect(describeError(failure)).toBe(OFFLINE_TEXT);
    onLine.mockReturnValue(true);
    expect(describeError(failure)).toBe(ONLINE_TEXT);
  });

  it('names its errors ApiError', () => {
    expect(new ApiError(401, 'x').name).toBe('ApiError');
  });
});
