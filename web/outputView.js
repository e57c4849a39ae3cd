// A terminal's view of a run's bytes that lays out only the lines in sight, so that ten million
// lines show at once and the last of them can be scrolled to. The bytes are pieces (stdout, or a
// diagnostic's text, each with a class) laid end to end; `starts` holds where each line begins in
// that sequence, so memory is the bytes and four bytes a line.
//
// A browser lays out no element taller than some tens of millions of pixels, so past `tallest`
// the scrolled height is scaled down: the scrollbar maps to the whole output, and the wheel and
// the keys move by true lines.
import {bytesToDisplay} from './bytes.js';

const tallest = 8_000_000;  // px
const widest = 20_000;      // characters of a line laid out; the rest stay in the bytes
const plain = /^[\u0000-\u02ff]*$/;  // text whose characters take a column each in any font
const clusters = new Intl.Segmenter('en', {granularity: 'grapheme'});

export class outputView {
  constructor(scroller) {
    this.scroller = scroller;
    this.sizer = document.createElement('div');
    this.sizer.className = 'sizer';
    this.window = document.createElement('div');
    this.window.className = 'window';
    this.sizer.append(this.window);
    scroller.replaceChildren(this.sizer);
    this.pieces = [];
    this.starts = new Uint32Array(0);
    this.total = 0;
    this.top = 0;  // px of the unscaled output above the view
    this.ownScroll = -1;
    this.columnsOf = new Map();  // cluster → {columns its glyph takes, rounded; exact or not}
    scroller.addEventListener('scroll', () => this.scrolled());
    scroller.addEventListener('wheel', (event) => this.wheel(event), {passive: false});
    scroller.addEventListener('keydown', (event) => this.key(event));
    new ResizeObserver(() => this.render()).observe(scroller);
  }

  // `pieces`: [{bytes, kind}], laid end to end; `starts`: each line's first byte in them.
  show(pieces, starts) {
    let at = 0;
    this.pieces = pieces.map((piece) => {
      const placed = {...piece, at};
      at += piece.bytes.length;
      return placed;
    });
    this.total = at;
    this.starts = starts;
    let longest = 0;
    for (let i = 0; i < starts.length; i++) {
      const end = i + 1 < starts.length ? starts[i + 1] : at;
      longest = Math.max(longest, end - starts[i]);
    }
    this.longest = Math.min(longest, widest);
    this.top = 0;
    this.first = -1;  // nothing laid out yet
    this.scroller.scrollTop = 0;
    this.scroller.scrollLeft = 0;
    this.layout();
  }

  get lineCount() {
    return this.starts.length;
  }

  lineHeight() {
    return parseFloat(getComputedStyle(this.scroller).lineHeight) || 20;
  }

  layout() {
    this.line = this.lineHeight();
    const height = this.starts.length * this.line;
    this.sizer.style.height = `${Math.min(height, tallest)}px`;
    this.sizer.style.width = `${this.longest + 1}ch`;
    this.render();
  }

  // How far the scroller can go, and how far the output would go unscaled.
  ranges() {
    const view = this.scroller.clientHeight;
    const real = Math.max(0, this.starts.length * this.line - view);
    const scaled = Math.max(0, Math.min(this.starts.length * this.line, tallest) - view);
    return {real, scaled};
  }

  scaled() {
    return this.starts.length * this.line > tallest;
  }

  scrolled() {
    if (this.scroller.scrollTop === this.ownScroll) {
      this.ownScroll = -1;
    } else {
      const {real, scaled} = this.ranges();
      this.top = scaled > 0 ? (this.scroller.scrollTop / scaled) * real : 0;
    }
    this.render();
  }

  // Moves the view to `top` px of the unscaled output.
  moveTo(top) {
    const {real, scaled} = this.ranges();
    this.top = Math.max(0, Math.min(real, top));
    const scrollTop = real > 0 ? Math.round((this.top / real) * scaled) : 0;
    if (scrollTop !== this.scroller.scrollTop) {
      this.scroller.scrollTop = scrollTop;
      this.ownScroll = this.scroller.scrollTop;
    }
    this.render();
  }

  wheel(event) {
    if (!this.scaled() || event.deltaY === 0 || event.shiftKey) return;
    event.preventDefault();
    const unit = [1, this.line, this.scroller.clientHeight][event.deltaMode] ?? 1;
    this.moveTo(this.top + event.deltaY * unit);
  }

  key(event) {
    if (!this.scaled() || event.altKey || event.ctrlKey || event.metaKey) return;
    const page = Math.max(this.line, this.scroller.clientHeight - this.line);
    const moves = {
      ArrowDown: this.line,
      ArrowUp: -this.line,
      PageDown: page,
      PageUp: -page,
      ' ': event.shiftKey ? -page : page,
      Home: -Infinity,
      End: Infinity,
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const move = moves[event.key];
    this.moveTo(move === Infinity ? this.ranges().real : move === -Infinity ? 0 : this.top + move);
  }

  // The end of the output in view.
  toEnd() {
    this.moveTo(Infinity);
  }

  // The index of the piece that holds byte `at`.
  pieceAt(at) {
    let low = 0;
    let high = this.pieces.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.pieces[middle].at <= at) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  // How many columns the glyph of a cluster (a character with its marks, an emoji sequence) takes
  // in this font, as a terminal would give it (a wide character's glyph is often a little
  // narrower or wider than two columns), and whether it takes exactly that many.
  columns(cluster) {
    let found = this.columnsOf.get(cluster);
    if (found) return found;
    if (!this.probe) {
      this.probe = document.createElement('span');
      this.probe.className = 'probe';
      this.probe.textContent = '0000000000';
      this.scroller.append(this.probe);
      this.column = this.probe.getBoundingClientRect().width / 10;
    }
    this.probe.textContent = cluster;
    const width = this.probe.getBoundingClientRect().width / this.column;
    const columns = width < 0.3 ? 0 : Math.max(1, Math.round(width));
    found = {columns, exact: Math.abs(width - columns) < 0.02};
    this.columnsOf.set(cluster, found);
    return found;
  }

  // `text` with each cluster that is not plain set in a cell of whole columns, so that what comes
  // after it, a caret under a word for one, stays in its column.
  cells(text) {
    if (plain.test(text)) return [text];
    const parts = [];
    let run = '';
    for (const {segment} of clusters.segment(text)) {
      const {columns, exact} = plain.test(segment) ? {exact: true} : this.columns(segment);
      if (exact || columns === 0) {
        run += segment;
        continue;
      }
      if (run) parts.push(run);
      run = '';
      const cell = document.createElement('span');
      cell.className = 'cell';
      cell.style.width = `${columns}ch`;
      cell.textContent = segment;
      parts.push(cell);
    }
    if (run) parts.push(run);
    return parts;
  }

  // The elements of line `index`: its text without the line feed, in runs of one kind each.
  lineElement(index) {
    const element = document.createElement('div');
    const start = this.starts[index];
    let end = index + 1 < this.starts.length ? this.starts[index + 1] : this.total;
    const cut = end - start > widest * 4;
    if (cut) end = start + widest * 4;
    for (let p = this.pieceAt(start); p < this.pieces.length && this.pieces[p].at < end; p++) {
      const piece = this.pieces[p];
      const from = Math.max(start, piece.at) - piece.at;
      const to = Math.min(end, piece.at + piece.bytes.length) - piece.at;
      let text = bytesToDisplay(piece.bytes.subarray(from, to));
      if (text.endsWith('\n')) text = text.slice(0, -1);
      if (text === '') continue;
      if (piece.kind) {
        const span = document.createElement('span');
        span.className = piece.kind;
        span.append(...this.cells(text));
        element.append(span);
      } else {
        element.append(...this.cells(text));
      }
    }
    if (cut) {
      const more = document.createElement('span');
      more.className = 'cut';
      const length = (index + 1 < this.starts.length ? this.starts[index + 1] : this.total) - start;
      more.textContent = ` … ${length.toLocaleString('en')} bytes in all; Save has the whole line`;
      element.append(more);
    }
    return element;
  }

  render() {
    if (!this.line) return;
    const view = this.scroller.clientHeight;
    const {real, scaled} = this.ranges();
    if (this.top > real) this.top = real;
    const first = Math.floor(this.top / this.line);
    const count = Math.min(this.starts.length - first, Math.ceil(view / this.line) + 2);
    if (first === this.first && count === this.count && this.shownTop === this.top) return;
    this.first = first;
    this.count = count;
    this.shownTop = this.top;
    const lines = [];
    for (let i = 0; i < count; i++) lines.push(this.lineElement(first + i));
    this.window.replaceChildren(...lines);
    // The lines sit where the scroller shows them: at its scrolled position, less the part of the
    // first line above the view.
    const scrollTop = real > 0 ? (this.top / real) * scaled : 0;
    const offset = scrollTop - (this.top - first * this.line);
    this.window.style.transform = `translateY(${Math.max(0, offset)}px)`;
  }
}
