// A script's bytes as the editor's text and back, with nothing lost. Valid UTF-8 becomes the
// characters it encodes; every other byte HH becomes the lone surrogate U+DC00+HH, which no valid
// text holds, so that encoding the text gives the same bytes again. A carriage return and a byte 0
// stay characters of their own. The editor shows each such surrogate as \xHH.
const strictDecoder = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});
const decoder = new TextDecoder('utf-8', {ignoreBOM: true});
const encoder = new TextEncoder();

const loneByte = /[\udc80-\udcff]/u;  // with the u flag, half of a pair never matches

export function isByteEscape(code) {
  return code >= 0xdc80 && code <= 0xdcff;
}

// How many bytes the UTF-8 sequence starting at `bytes[at]` holds when it is valid: the shortest
// form of a code point up to U+10FFFF that is no surrogate; 0 when it is not.
function sequenceLength(bytes, at) {
  const lead = bytes[at];
  let length;
  let low = 0x80;
  let high = 0xbf;
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead === 0xe0) low = 0xa0;
    if (lead === 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead === 0xf0) low = 0x90;
    if (lead === 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at + length > bytes.length) return 0;
  if (bytes[at + 1] < low || bytes[at + 1] > high) return 0;
  for (let i = 2; i < length; i++) {
    if ((bytes[at + i] & 0xc0) !== 0x80) return 0;
  }
  return length;
}

// The text for `bytes`, and how many of them are not UTF-8.
export function bytesToText(bytes) {
  try {
    return {text: strictDecoder.decode(bytes), escaped: 0};
  } catch {
    // Some byte is not UTF-8: valid runs decode as they are, each other byte is escaped.
  }
  const pieces = [];
  let escaped = 0;
  let runStart = 0;
  for (let at = 0; at < bytes.length;) {
    const length = sequenceLength(bytes, at);
    if (length > 0) {
      at += length;
      continue;
    }
    if (runStart < at) pieces.push(decoder.decode(bytes.subarray(runStart, at)));
    pieces.push(String.fromCharCode(0xdc00 + bytes[at]));
    escaped++;
    at++;
    runStart = at;
  }
  if (runStart < bytes.length) pieces.push(decoder.decode(bytes.subarray(runStart)));
  return {text: pieces.join(''), escaped};
}

// The bytes for the editor's `text`.
export function textToBytes(text) {
  if (!loneByte.test(text)) return encoder.encode(text);
  const pieces = [];
  let total = 0;
  let runStart = 0;
  const put = (piece) => {
    pieces.push(piece);
    total += piece.length;
  };
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        i++;  // a pair: one character
        continue;
      }
    }
    if (!isByteEscape(code)) continue;
    if (runStart < i) put(encoder.encode(text.slice(runStart, i)));
    put(Uint8Array.of(code - 0xdc00));
    runStart = i + 1;
  }
  if (runStart < text.length) put(encoder.encode(text.slice(runStart)));
  const bytes = new Uint8Array(total);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// How many bytes the character at `text[i]` takes, and how many code units it spans.
function characterAt(text, i) {
  const code = text.charCodeAt(i);
  if (code < 0x80) return [1, 1];
  if (code < 0x800) return [2, 1];
  if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) {
    const next = text.charCodeAt(i + 1);
    if (next >= 0xdc00 && next <= 0xdfff) return [4, 2];
  }
  if (isByteEscape(code)) return [1, 1];
  return [3, 1];
}

// The offset in `line` (a line of the editor's text) of the character at byte `column`, counted
// from 1 as diagnostics count it; the line's end when the column lies past it.
export function columnToOffset(line, column) {
  let bytes = 1;
  let i = 0;
  while (i < line.length && bytes < column) {
    const [size, units] = characterAt(line, i);
    bytes += size;
    i += units;
  }
  return i;
}

// The byte column, from 1, of the offset `offset` in `line`.
export function offsetToColumn(line, offset) {
  let column = 1;
  for (let i = 0; i < offset && i < line.length;) {
    const [size, units] = characterAt(line, i);
    column += size;
    i += units;
  }
  return column;
}

export function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

// Terminal text as it reads: invalid UTF-8 shows as U+FFFD, as a terminal shows it.
export function bytesToDisplay(bytes) {
  return decoder.decode(bytes);
}
