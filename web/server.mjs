// Starts web/serve.py on a free port of 127.0.0.1 for a test and stops it afterwards.
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = dirname(fileURLToPath(import.meta.url));

export function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [join(HERE, 'serve.py'), '--port', '0', '--dir', dir, '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the page's server stopped (${code})`)));
    child.stdout.setEncoding('utf8');
    child.stdout.once('data', (line) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
      if (!m) { child.kill(); reject(new Error('no address from the server: ' + line)); return; }
      child.removeAllListeners('exit');
      // No server outlives a test that ends or is stopped.
      process.on('exit', () => child.kill());
      for (const sig of ['SIGTERM', 'SIGINT']) process.once(sig, () => process.exit(128 + (sig === 'SIGINT' ? 2 : 15)));
      resolve({ url: m[0], stop: () => child.kill() });
    });
  });
}
