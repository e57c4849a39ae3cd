// The script's editor: line numbers, a marker on each line that warns or stops with its message on
// hover, the word it is about underlined, light colouring, and every byte of the script kept.
// Lines end at line feeds alone, so a carriage return stays in its line, shown as a character of
// its own, as do the bytes that are not UTF-8 (see bytes.js).
import {defaultKeymap, history, historyKeymap} from '@codemirror/commands';
import {lintGutter, lintKeymap, linter, setDiagnostics} from '@codemirror/lint';
import {EditorSelection, EditorState, RangeSetBuilder, StateEffect, StateField} from '@codemirror/state';
import {Decoration, drawSelection, EditorView, highlightActiveLine, highlightActiveLineGutter,
        highlightSpecialChars, keymap, lineNumbers, ViewPlugin, WidgetType} from '@codemirror/view';

import {isByteEscape} from './bytes.js';

// The command words, for colouring only: what a line does is the program's to say.
const commandWords = new Set(['set', 'add', 'dump', 'debug', 'sub']);
const integer = /^-?(0|[1-9][0-9]{0,9})$/;
const colouredWidth = 2_000;  // characters of a line coloured; the rest of a longer one stays plain

const marks = {
  command: Decoration.mark({class: 'tok-command'}),
  string: Decoration.mark({class: 'tok-string'}),
  number: Decoration.mark({class: 'tok-number'}),
  comment: Decoration.mark({class: 'tok-comment'}),
};

function isSeparator(c) {
  return c === ' ' || c === '\t' || c === '\r';
}

// Where the word that starts at `from` in `text` ends: at a separator, or just past the quote that
// closes a quoted part, or at the end.
export function wordEnd(text, from) {
  let i = from;
  while (i < text.length && !isSeparator(text[i])) {
    if (text[i] === '"' || text[i] === '\'') {
      const close = text.slice(i + 1).search(/["']/);
      return close === -1 ? text.length : i + close + 2;
    }
    i++;
  }
  return i;
}

// The marks for one line: a comment whole, else the command word, strings and integers.
function colourLine(builder, from, text) {
  const lead = text.length - text.trimStart().length;
  let body = text.slice(0, colouredWidth);
  if (body.trim().length <= 1) return;
  if (body[lead] === '#') {
    builder.add(from + lead, from + body.trimEnd().length, marks.comment);
    return;
  }
  body = body.trimEnd();
  let first = true;
  for (let start = lead; start < body.length;) {
    const end = wordEnd(body, start);
    const word = body.slice(start, end);
    let mark = null;
    if (first && commandWords.has(word.toLowerCase())) mark = marks.command;
    else if (!first && word.length >= 2 && word[0] === '"' && word.endsWith('"')) mark = marks.string;
    else if (!first && integer.test(word)) mark = marks.number;
    if (mark && end > start) builder.add(from + start, from + end, mark);
    first = false;
    start = end < body.length && isSeparator(body[end]) ? end + 1 : Math.max(end, start + 1);
  }
}

// Colours only the lines in view, so that a script of a million lines costs what a screen does.
const colouring = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = this.build(view);
  }

  update(update) {
    if (update.docChanged || update.viewportChanged) this.decorations = this.build(update.view);
  }

  build(view) {
    const builder = new RangeSetBuilder();
    for (const {from, to} of view.visibleRanges) {
      for (let at = from; at <= to;) {
        const line = view.state.doc.lineAt(at);
        colourLine(builder, line.from, line.text);
        at = line.to + 1;
      }
    }
    return builder.finish();
  }
}, {decorations: (plugin) => plugin.decorations});

// A byte that is not UTF-8 shows as \xHH, as stderr writes it; a carriage return and other
// controls as their pictures.
function renderSpecial(code, description, placeholder) {
  const span = document.createElement('span');
  span.className = 'cm-specialChar';
  if (isByteEscape(code)) {
    const hex = (code - 0xdc00).toString(16).padStart(2, '0');
    span.textContent = '\\x' + hex;
    span.classList.add('byte');
    description = `byte 0x${hex}, which is not UTF-8; it runs as it is`;
  } else if (code === 13) {
    span.textContent = '\u240d';
    description = 'carriage return';
  } else {
    span.textContent = placeholder;
  }
  span.title = description;
  span.setAttribute('aria-label', description);
  span.dataset.bytes = isByteEscape(code) ? 1 : code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  return span;
}

const theme = EditorView.theme({
  '&': {height: '100%', backgroundColor: 'var(--editor)', color: 'var(--ink)'},
  '.cm-scroller': {fontFamily: 'var(--mono)', lineHeight: '1.45'},
  '.cm-content': {caretColor: 'var(--ink)'},
  '.cm-gutters': {backgroundColor: 'var(--gutter)', color: 'var(--gutter-ink)', border: 'none'},
  '.cm-activeLine': {backgroundColor: 'var(--active-line)'},
  '.cm-activeLineGutter': {backgroundColor: 'var(--active-line)'},
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground':
      {backgroundColor: 'var(--selection) !important'},
  '.cm-cursor': {borderLeftColor: 'var(--ink)'},
});

// An editor in `parent`. `changed(update)` hears of every change of text or cursor.
export function createEditor(parent, {label, changed, keys}) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: '',
      extensions: [
        EditorState.lineSeparator.of('\n'),
        EditorState.tabSize.of(8),
        lineNumbers(),
        lintGutter(),
        highlightActiveLineGutter(),
        highlightSpecialChars({
          addSpecialChars: /[\udc80-\udcff\u202a-\u202c\u2068]/u,
          render: renderSpecial,
        }),
        history(),
        drawSelection(),
        highlightActiveLine(),
        colouring,
        // Diagnostics come from runs, not from a linter, and the words are underlined here.
        linter(null, {markerFilter: () => []}),
        underlines,
        theme,
        keymap.of([...keys, ...lintKeymap, ...historyKeymap, ...defaultKeymap]),
        EditorView.contentAttributes.of({'aria-label': label, 'autocapitalize': 'off',
                                         'autocorrect': 'off', 'spellcheck': 'false'}),
        EditorView.updateListener.of(changed),
      ],
    }),
  });
  return view;
}

// Replaces the whole text, as one step that undo takes back.
export function setText(view, text) {
  view.dispatch({
    changes: {from: 0, to: view.state.doc.length, insert: text},
    selection: EditorSelection.cursor(0),
    scrollIntoView: true,
  });
}

// The word each diagnostic is about, underlined. The marks open before a character shown as a
// picture at the same place, so that they underline it too; a diagnostic about a word the line
// lacks is a point where the word would be.
class pointWidget extends WidgetType {
  constructor(severity, message) {
    super();
    this.severity = severity;
    this.message = message;
  }

  eq(other) {
    return other.severity === this.severity && other.message === this.message;
  }

  toDOM() {
    const span = document.createElement('span');
    span.className = `cm-lintPoint cm-lintPoint-${this.severity}`;
    span.title = this.message;
    return span;
  }
}

const setUnderlines = StateEffect.define();

// The marks, and where each diagnostic is now, carried through the edits since it was shown.
const underlines = StateField.define({
  create: () => ({marks: Decoration.none, places: []}),
  update(value, tr) {
    for (const effect of tr.effects) {
      if (effect.is(setUnderlines)) return effect.value;
    }
    if (!tr.docChanged) return value;
    return {
      marks: value.marks.map(tr.changes),
      places: value.places.map(({diagnostic, from, to}) => ({
        diagnostic,
        from: tr.changes.mapPos(from, 1),
        to: Math.max(tr.changes.mapPos(from, 1), tr.changes.mapPos(to, -1)),
      })),
    };
  },
  provide: (field) => EditorView.decorations.from(field, (value) => value.marks),
});

function underlinesFor(diagnostics) {
  const ranges = diagnostics.map(({from, to, severity, message}) => {
    if (to > from) {
      return Decoration.mark({
        class: `cm-lintRange cm-lintRange-${severity}`,
        attributes: {title: message},
        inclusiveStart: true,
      }).range(from, to);
    }
    return Decoration.widget({widget: new pointWidget(severity, message), side: 1}).range(from);
  });
  return {
    marks: Decoration.set(ranges, true),
    places: diagnostics.map((diagnostic) => ({diagnostic, from: diagnostic.from, to: diagnostic.to})),
  };
}

// Shows a run's diagnostics: each {from, to, severity: 'warning' or 'error', message}.
export function showDiagnostics(view, diagnostics) {
  const update = setDiagnostics(view.state, diagnostics);
  view.dispatch({...update, effects: [...[update.effects ?? []].flat(),
                                      setUnderlines.of(underlinesFor(diagnostics))]});
}

// Where `diagnostic`, shown earlier, is now, after the edits since; null once it is no longer shown.
export function whereNow(view, diagnostic) {
  return view.state.field(underlines).places.find((place) => place.diagnostic === diagnostic) ?? null;
}
