import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { entryDocument } from './scripts/vite-entry-document.ts';

// Build-time settings come from the environment (CMake passes its cache values through).
const DEFAULT_SERVER_BASE = process.env.GEARLOOM_DEFAULT_SERVER_BASE ?? 'http://127.0.0.1:8000';
const FEEDBACK_ADDRESS = process.env.GEARLOOM_FEEDBACK_ADDRESS ?? 'feedback@gearloom.club';
// The build goes into a build folder, never the source tree: each CMake build folder names its own
// (GEARLOOM_DIST_DIR), so two builds with different settings cannot pack each other's interface.
const PROJECT_DIR = fileURLToPath(new URL('.', import.meta.url));
const DIST_DIR = path.resolve(PROJECT_DIR, process.env.GEARLOOM_DIST_DIR ?? 'build/dist');
const DEFINE = {
  __DEFAULT_SERVER_BASE__: JSON.stringify(DEFAULT_SERVER_BASE),
  __FEEDBACK_ADDRESS__: JSON.stringify(FEEDBACK_ADDRESS),
};

export default defineConfig({
  root: 'client',
  base: './',
  publicDir: 'public',
  define: DEFINE,
  plugins: [entryDocument({ root: path.join(PROJECT_DIR, 'client'), define: DEFINE })],
  build: {
    outDir: DIST_DIR,
    emptyOutDir: true,
    modulePreload: false,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  server: { port: 1420, strictPort: true },
  test: {
    root: '.',
    include: ['client/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    globals: true,
    setupFiles: ['client/test-setup.ts'],
    // Whole-screen tests type and wait on real timers; a busy machine needs more than the default.
    testTimeout: 20_000,
  },
});
