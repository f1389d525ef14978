// Content-Disposition per RFC 6266: a quoted ASCII fallback, plus the UTF-8 extended form when the
// name needs it, so every client gets a usable name.

// RFC 5987 attr-char: everything else is percent-encoded.
function encodeExtValue(text) {
  return Array.from(Buffer.from(text, 'utf8'))
    .map((byte) => {
      const ch = String.fromCharCode(byte);
      if (/[A-Za-z0-9!#$&+\-.^_`|~]/.test(ch)) return ch;
      return `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
    })
    .join('');
}

// Runs of characters a plain quoted-string cannot carry become one "_"; a name left with nothing
// but those keeps its extension behind "download".
function asciiFallback(name) {
  const ascii = name.replace(/[^\x20-\x7e]+/g, '_').replace(/["\\]/g, '_');
  const dot = ascii.lastIndexOf('.');
  const stem = dot > 0 ? ascii.slice(0, dot) : ascii;
  return /^[_\s]*$/.test(stem) ? `download${dot > 0 ? ascii.slice(dot) : ''}` : ascii;
}

export function contentDisposition(fileName, type = 'attachment') {
  const fallback = asciiFallback(fileName);
  const plain = `${type}; filename="${fallback}"`;
  // Whenever the fallback is not the name itself, the extended form carries the real one.
  return fallback === fileName ? plain : `${plain}; filename*=UTF-8''${encodeExtValue(fileName)}`;
}
