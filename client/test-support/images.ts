/** The head of a PNG file declaring `width` × `height` pixels: all that the logo checks read. */
export function pngHead(width: number, height: number): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(33);
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
  bytes.set(new TextEncoder().encode('IHDR'), 12);
  const view = new DataView(bytes.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  bytes.set([8, 6, 0, 0, 0], 24);
  return bytes;
}

/**
 * Stands in for the object addresses the logo is shown through (the DOM emulation has none): each
 * image shown gets "blob:logo/N".
 */
export function useLogoAddresses(): { revoked: string[] } {
  const revoked: string[] = [];
  let made = 0;
  beforeEach(() => {
    made = 0;
    revoked.length = 0;
    vi.stubGlobal(
      'URL',
      class extends URL {
        static override createObjectURL = () => `blob:logo/${++made}`;
        static override revokeObjectURL = (address: string) => void revoked.push(address);
      },
    );
  });
  return { revoked };
}
