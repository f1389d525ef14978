// The club logo, fetched under limits and checked before the web view decodes it: a small file can
// declare an image of billions of pixels, which would take gigabytes once decoded.

import { joinChunks } from './bytes';
import { timeLimits, Watchdog } from './time-limits';

/** 4096 × 4096: far beyond a logo shown at badge size, 64 MiB once decoded. */
export const LOGO_MAX_PIXELS = 4096 * 4096;

/** Twice the largest logo the club can upload. */
export const LOGO_FETCH_MAX_BYTES = 4 * 1024 * 1024;

export interface ImageHead {
  type: 'image/png' | 'image/gif' | 'image/webp' | 'image/jpeg';
  width: number;
  height: number;
}

const ascii = (bytes: Uint8Array, at: number, length: number) =>
  String.fromCharCode(...bytes.subarray(at, at + length));
const bigEndian16 = (bytes: Uint8Array, at: number) => (bytes[at] << 8) | bytes[at + 1];
const bigEndian32 = (bytes: Uint8Array, at: number) =>
  bigEndian16(bytes, at) * 65536 + bigEndian16(bytes, at + 2);
const littleEndian16 = (bytes: Uint8Array, at: number) => bytes[at] | (bytes[at + 1] << 8);
const littleEndian24 = (bytes: Uint8Array, at: number) =>
  littleEndian16(bytes, at) + bytes[at + 2] * 65536;

function pngHead(bytes: Uint8Array): ImageHead | null {
  if (bytes.length < 24 || ascii(bytes, 12, 4) !== 'IHDR') return null;
  return { type: 'image/png', width: bigEndian32(bytes, 16), height: bigEndian32(bytes, 20) };
}

function gifHead(bytes: Uint8Array): ImageHead | null {
  if (bytes.length < 10) return null;
  return { type: 'image/gif', width: littleEndian16(bytes, 6), height: littleEndian16(bytes, 8) };
}

function webpHead(bytes: Uint8Array): ImageHead | null {
  if (bytes.length < 30) return null;
  const chunk = ascii(bytes, 12, 4);
  const head = (width: number, height: number): ImageHead => ({
    type: 'image/webp',
    width,
    height,
  });
  if (chunk === 'VP8X') return head(littleEndian24(bytes, 24) + 1, littleEndian24(bytes, 27) + 1);
  if (chunk === 'VP8 ') {
    return head(littleEndian16(bytes, 26) & 0x3fff, littleEndian16(bytes, 28) & 0x3fff);
  }
  if (chunk === 'VP8L') {
    const [b0, b1, b2, b3] = bytes.subarray(21, 25);
    const width = 1 + (((b1 & 0x3f) << 8) | b0);
    const height = 1 + (((b3 & 0x0f) << 10) | (b2 << 2) | ((b1 & 0xc0) >> 6));
    return head(width, height);
  }
  return null;
}

// Start-of-frame markers: C0 to CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic).
const isStartOfFrame = (marker: number) =>
  marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;

function jpegHead(bytes: Uint8Array): ImageHead | null {
  let at = 2;
  while (at + 9 <= bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1;
    } else if (isStartOfFrame(marker)) {
      const height = bigEndian16(bytes, at + 5);
      return { type: 'image/jpeg', width: bigEndian16(bytes, at + 7), height };
    } else if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
      at += 2;
    } else {
      at += 2 + bigEndian16(bytes, at + 2);
    }
  }
  return null;
}

/** The format and size an image file declares in its header, or null when it is none of the four. */
export function imageHead(bytes: Uint8Array): ImageHead | null {
  if (ascii(bytes, 0, 8) === '\x89PNG\r\n\x1a\n') return pngHead(bytes);
  if (ascii(bytes, 0, 6) === 'GIF87a' || ascii(bytes, 0, 6) === 'GIF89a') return gifHead(bytes);
  if (ascii(bytes, 0, 4) === 'RIFF' && ascii(bytes, 8, 4) === 'WEBP') return webpHead(bytes);
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return jpegHead(bytes);
  return null;
}

const fitsOnScreen = ({ width, height }: ImageHead) =>
  width > 0 && height > 0 && width * height <= LOGO_MAX_PIXELS;

/**
 * The logo as an image the web view may decode, or null: when it does not load within the time
 * limits, is larger than the fetch limit, is no PNG, GIF, WebP or JPEG, or declares more pixels
 * than the limit. Fetched without the token, as a plain image.
 */
export async function fetchLogoImage(address: string): Promise<Blob | null> {
  const watchdog = new Watchdog(timeLimits.answerMs);
  watchdog.endAfter(timeLimits.requestMs);
  try {
    const response = await fetch(address, {
      credentials: 'omit',
      signal: watchdog.controller.signal,
    });
    const reader = response.ok ? response.body?.getReader() : undefined;
    if (!reader) return null;
    const chunks: Uint8Array<ArrayBuffer>[] = [];
    let size = 0;
    for (let next = await reader.read(); !next.done; next = await reader.read()) {
      size += next.value.length;
      if (size > LOGO_FETCH_MAX_BYTES) return null;
      chunks.push(next.value);
      watchdog.restart(timeLimits.idleMs);
    }
    const bytes = joinChunks(chunks);
    const head = imageHead(bytes);
    return head && fitsOnScreen(head) ? new Blob([bytes], { type: head.type }) : null;
  } catch {
    return null;
  } finally {
    watchdog.stop();
    watchdog.controller.abort();
  }
}
