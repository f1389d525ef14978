import {
  isDesktopShell,
  openExternalUrl,
  saveFileDialog,
  shellTokenVault,
  showMessageBox,
  type GearloomBridge,
} from './shell-bridge';

function installBridge(answer: unknown) {
  const bridge = {
    invoke: vi.fn(async (_command: string, _args?: Record<string, unknown>) => answer),
    invokeBytes: vi.fn(async () => null),
  } satisfies GearloomBridge;
  window.__GEARLOOM__ = bridge;
  return bridge;
}

afterEach(() => {
  delete window.__GEARLOOM__;
  vi.restoreAllMocks();
});

describe('outside the shell', () => {
  it('reports no shell, no vault, and refuses shell commands', async () => {
    expect(isDesktopShell()).toBe(false);
    expect(shellTokenVault()).toBeNull();
    await expect(openExternalUrl('mailto:feedback@gearloom.club')).rejects.toThrow(
      'opener.open_url',
    );
  });
});

describe('inside the shell', () => {
  it('opens addresses with the URL opener', async () => {
    const bridge = installBridge(null);
    expect(isDesktopShell()).toBe(true);
    await openExternalUrl('https://club.example/privacy');
    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('opener.open_url', {
      url: 'https://club.example/privacy',
    });
  });

  it.each([
    ['/home/member/报告.pdf', '/home/member/报告.pdf'],
    [null, null],
  ])('answers the save dialog %j as %j', async (chosen, path) => {
    const bridge = installBridge(chosen);
    await expect(saveFileDialog('报告.pdf')).resolves.toBe(path);
    expect(bridge.invoke).toHaveBeenCalledWith('dialog.save', {
      options: { defaultPath: '报告.pdf' },
    });
  });

  it('reaches the token vault through its three commands', async () => {
    const bridge = installBridge('kept');
    const vault = shellTokenVault()!;
    await expect(vault.read()).resolves.toBe('kept');
    await vault.write('tok');
    await vault.remove();
    expect(bridge.invoke.mock.calls).toEqual([
      ['vault.read', undefined],
      ['vault.write', { token: 'tok' }],
      ['vault.remove', undefined],
    ]);
  });

  it('shows messages through alert, which the shell routes to its message box', () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    showMessageBox('作品已提交');
    expect(alert).toHaveBeenCalledExactlyOnceWith('作品已提交');
  });
});
