// The one client of the test-mode controls under /__test__/, used by every test that drives the
// double: its own tests, the interface's wire tests and the browser end-to-end tests.

/** The controls of the double at `baseUrl` (started in test mode, no trailing "/"). */
export function testControls(baseUrl) {
  async function control(method, path, body) {
    const response = await fetch(baseUrl + path, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) {
      throw new Error(`${method} ${path}: HTTP ${response.status} ${await response.text()}`);
    }
    return response.status === 204 ? undefined : response.json();
  }

  return {
    reset: () => control('POST', '/__test__/reset'),
    injectFault: (fault) => control('POST', '/__test__/faults', fault),
    clearFaults: () => control('DELETE', '/__test__/faults'),
    sessionFor: (username) => control('POST', '/__test__/token', { username }),
    requests: (path) =>
      control(
        'GET',
        path === undefined
          ? '/__test__/requests'
          : `/__test__/requests?path=${encodeURIComponent(path)}`,
      ),
    clearRequests: () => control('DELETE', '/__test__/requests'),
  };
}
