// Runs one script at a time in a fresh instance of the program: main keeps its scripter in a
// function-local static, so every run needs a new process state. The page compiles the module
// once and sends it with each script; each run instantiates it anew, writes test.script into the
// instance's file system and calls main, catching stdout and stderr byte by byte.
importScripts('scripter.js');

// A growing byte array: the program's bytes exactly as it wrote them.
class byteSink {
  constructor() {
    this.bytes = new Uint8Array(1 << 12);
    this.length = 0;
  }

  // The file system hands over bytes from a signed view of memory: storing -1 keeps 0xff.
  put(byte) {
    if (this.length === this.bytes.length) {
      const larger = new Uint8Array(this.bytes.length * 2);
      larger.set(this.bytes);
      this.bytes = larger;
    }
    this.bytes[this.length++] = byte;
  }

  take() {
    return this.bytes.slice(0, this.length);
  }
}

async function run(compiled, script) {
  const stdout = new byteSink();
  const stderr = new byteSink();
  const started = performance.now();
  const instance = await createScripter({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports)
          .then((made) => receive(made, compiled),
                (error) => postMessage({failure: String(error)}));
      return {};
    },
    // Character devices in place of the line-based print, which would lose bytes such as a
    // carriage return or invalid UTF-8. Standard input is empty.
    preRun: [(module) => module.FS.init(() => null, (byte) => stdout.put(byte),
                                        (byte) => stderr.put(byte))],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  instance.FS.writeFile('test.script', script);
  const status = instance.callMain([]);
  const milliseconds = performance.now() - started;
  return {stdout: stdout.take(), stderr: stderr.take(), status, milliseconds};
}

onmessage = async ({data}) => {
  try {
    const result = await run(data.module, data.script);
    postMessage(result, [result.stdout.buffer, result.stderr.buffer]);
  } catch (error) {
    postMessage({failure: String(error)});
  }
};
