/** Empties both local stores before each test of the calling suite: no session, default address. */
export function useEmptyStorage(): void {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });
}
