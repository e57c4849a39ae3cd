// Runs one script at a time in a fresh instance of the program: main keeps its scripter in a
// function-local static, so every run needs a new process state. The page compiles the module
// once and sends it with each script; each run instantiates it anew, writes test.script into the
// instance's file system and calls main. It catches stdout and stderr as the bytes written, and
// each diagnostic as the record the program hands over, with how much stdout came before it.
importScripts('scripter.js');

// Past this much stdout the page could not hold the output, so the device says the disk is full,
// and the program ends as on a full disk: a write error and status 2.
const stdoutLimit = 1 << 30;  // bytes
const noSpace = 51;           // ENOSPC, as the module's file system numbers it

// A growing byte array: the program's bytes exactly as it wrote them.
class byteSink {
  constructor(limit) {
    this.bytes = new Uint8Array(1 << 16);
    this.length = 0;
    this.limit = limit;
  }

  // False, keeping nothing, when the bytes would take the sink past its limit.
  append(chunk) {
    const needed = this.length + chunk.length;
    if (needed > this.limit) return false;
    if (needed > this.bytes.length) {
      let size = this.bytes.length;
      while (size < needed) size *= 2;
      const larger = new Uint8Array(Math.min(size, this.limit));
      larger.set(this.bytes.subarray(0, this.length));
      this.bytes = larger;
    }
    this.bytes.set(chunk, this.length);
    this.length = needed;
    return true;
  }

  // The bytes, in a buffer of their own size, which the sink gives up.
  take() {
    const buffer = this.bytes.buffer;
    const taken = buffer.transfer ? new Uint8Array(buffer.transfer(this.length))
                                  : this.bytes.slice(0, this.length);
    this.bytes = new Uint8Array(0);
    return taken;
  }
}

// Where each line of `bytes` starts: 0, and every offset after a line feed short of the end.
function lineStarts(bytes) {
  let starts = new Uint32Array(1 << 12);
  let count = 0;
  if (bytes.length > 0) starts[count++] = 0;
  for (let i = 0, end = bytes.length - 1; i < end; i++) {
    if (bytes[i] !== 10) continue;
    if (count === starts.length) {
      const larger = new Uint32Array(count * 2);
      larger.set(starts);
      starts = larger;
    }
    starts[count++] = i + 1;
  }
  return starts.slice(0, count);
}

// A device write that copies each chunk at once; the module calls a per-byte callback otherwise.
// The heap comes as signed bytes whose offsets past 2 GiB read negative.
function writeTo(sink, onFull) {
  return (stream, heap, offset, length) => {
    const chunk = new Uint8Array(heap.buffer, heap.byteOffset + (offset >>> 0), length);
    if (!sink.append(chunk)) onFull();
    return length;
  };
}

async function run(compiled, script) {
  const stdout = new byteSink(stdoutLimit);
  const stderr = new byteSink(Infinity);
  const diagnostics = [];
  const started = performance.now();
  let instance;
  instance = await createScripter({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports)
          .then((made) => receive(made, compiled),
                (error) => postMessage({failure: String(error)}));
      return {};
    },
    // Standard input is empty; stdout and stderr are devices that keep every byte.
    preRun: [(module) => {
      module.FS.init(() => null, () => {}, () => {});
      const full = () => {
        throw new module.FS.ErrnoError(noSpace);
      };
      for (const [fd, sink] of [[1, stdout], [2, stderr]]) {
        const stream = module.FS.getStream(fd);
        stream.stream_ops = {...stream.stream_ops, write: writeTo(sink, full)};
      }
    }],
    // Called during callMain, in the order the diagnostics reach stderr; stdout is flushed first.
    onDiagnostic(record) {
      diagnostics.push({...record, stdoutLength: stdout.length});
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  instance.FS.writeFile('test.script', script);
  const status = instance.callMain([]);
  const milliseconds = performance.now() - started;
  instance = null;
  const out = stdout.take();
  return {
    stdout: out,
    stdoutLines: lineStarts(out),
    stderr: stderr.take(),
    diagnostics,
    status,
    milliseconds,
  };
}

onmessage = async ({data}) => {
  try {
    const result = await run(data.module, data.script);
    const buffers = [result.stdout.buffer, result.stdoutLines.buffer, result.stderr.buffer];
    for (const record of result.diagnostics) buffers.push(record.message.buffer, record.text.buffer);
    postMessage(result, buffers);
  } catch (error) {
    postMessage({failure: String(error)});
  }
};
