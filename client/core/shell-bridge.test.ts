import {
  isDesktopShell,
  openExternalUrl,
  shellTokenVault,
  showMessageBox,
  tellShellServer,
  tellShellToken,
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

  it('tells the shell the server address and the sign-in', () => {
    const bridge = installBridge(null);
    tellShellServer('http://club.example:8000');
    tellShellToken('t1');
    tellShellToken(null);
    expect(bridge.invoke.mock.calls).toEqual([
      ['club.server', { address: 'http://club.example:8000' }],
      ['club.token', { token: 't1' }],
      ['club.token', { token: null }],
    ]);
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
