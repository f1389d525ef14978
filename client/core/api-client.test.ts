import {
  ApiError,
  connectionFailureText,
  describeError,
  parseContentDisposition,
  safeFileName,
  saveBlob,
} from './api-client';
import type { GearloomBridge } from './shell-bridge';

const ONLINE_TEXT = '连不上服务器：请确认后端已启动，且在「服务器设置」里填写了正确的地址';
const OFFLINE_TEXT = '网络已断开：请先连上 Wi-Fi 或网线，再点「重试」';

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
  delete window.__GEARLOOM__;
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

function installBridge(answers: { chosenPath: string | null; writeFails?: boolean }) {
  const bridge = {
    invoke: vi.fn(async () => answers.chosenPath),
    invokeBytes: vi.fn(
      async (_command: string, _body: unknown, _headers: Record<string, string>) => {
        if (answers.writeFails) throw new Error('permission denied');
        return null;
      },
    ),
  } satisfies GearloomBridge;
  window.__GEARLOOM__ = bridge;
  return bridge;
}

describe('saveBlob in the shell', () => {
  const bytes = new Uint8Array([1, 2, 3]);

  it('offers a bare file name, then writes the very bytes to the chosen path', async () => {
    const bridge = installBridge({ chosenPath: '/home/林/下载/报告 1.pdf' });
    await expect(saveBlob(bytes, '../../.config/报告 1.pdf')).resolves.toBe(
      '/home/林/下载/报告 1.pdf',
    );
    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('dialog.save', {
      options: { defaultPath: '报告 1.pdf' },
    });
    expect(bridge.invokeBytes).toHaveBeenCalledExactlyOnceWith('fs.write_file', bytes, {
      path: '%2Fhome%2F%E6%9E%97%2F%E4%B8%8B%E8%BD%BD%2F%E6%8A%A5%E5%91%8A%201.pdf',
    });
    // Handed over as is: downloads can be large.
    expect(bridge.invokeBytes.mock.calls[0][1]).toBe(bytes);
  });

  it('writes nothing when the dialog is cancelled', async () => {
    const bridge = installBridge({ chosenPath: null });
    await expect(saveBlob(bytes, 'a.txt')).resolves.toBeNull();
    expect(bridge.invokeBytes).not.toHaveBeenCalled();
  });

  it('reports a failed write as a failure that is not an ApiError', async () => {
    installBridge({ chosenPath: '/tmp/a.txt', writeFails: true });
    const failure = await saveBlob(bytes, 'a.txt').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(ApiError);
  });
});

describe('saveBlob in a browser', () => {
  it('downloads under the suggested name and releases the address after 5000 ms', async () => {
    vi.useFakeTimers();
    const createObjectURL = vi.fn((_blob: Blob) => 'blob:gearloom/1');
    const revokeObjectURL = vi.fn();
    vi.stubGlobal(
      'URL',
      class extends URL {
        static override createObjectURL = createObjectURL;
        static override revokeObjectURL = revokeObjectURL;
      },
    );
    const clicked: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push(this);
    });

    await expect(saveBlob(new Uint8Array([9, 8, 7, 6]), '水印 文件.txt')).resolves.toBeNull();
    expect(clicked).toHaveLength(1);
    expect(clicked[0].download).toBe('水印 文件.txt');
    expect(clicked[0].href).toBe('blob:gearloom/1');
    expect(createObjectURL.mock.calls[0][0].size).toBe(4);

    vi.advanceTimersByTime(4999);
    expect(revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revokeObjectURL).toHaveBeenCalledExactlyOnceWith('blob:gearloom/1');
  });
});
