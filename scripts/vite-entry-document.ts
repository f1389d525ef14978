// Vite plugin for the entry document: its root gets the login card and the start spinner drawn by
// the views themselves (so the first paint needs no script), and its head the first script that
// keeps the one of them that applies, bundled on its own as a classic script since it must run
// before the body is read.
import { createHash } from 'node:crypto';
import path from 'node:path';
import { build, runnerImport, type InlineConfig, type Plugin } from 'vite';

const BOOT_PLACE = '<!--entry-boot-->';
const CARD_PLACE = '<!--entry-card-->';

interface EntryDocumentOptions {
  /** The interface's source folder. */
  root: string;
  /** The build-time settings, as the interface's build defines them. */
  define: Record<string, string>;
}

function baseConfig({ root, define }: EntryDocumentOptions): InlineConfig {
  return { configFile: false, root, define, publicDir: false, logLevel: 'warn' };
}

async function bundleBoot(options: EntryDocumentOptions): Promise<string> {
  const result = await build({
    ...baseConfig(options),
    build: {
      write: false,
      minify: true,
      lib: { entry: path.join(options.root, 'boot.ts'), formats: ['iife'], name: 'gearloomBoot' },
    },
  });
  const [output] = Array.isArray(result) ? result : [result];
  if (!('output' in output)) throw new Error('the first script was not bundled');
  return output.output[0].code;
}

async function prerender(options: EntryDocumentOptions): Promise<string> {
  const { module } = await runnerImport<{ entryMarkup: () => string }>(
    path.join(options.root, 'views/app/entryMarkup.tsx'),
    baseConfig(options),
  );
  return module.entryMarkup();
}

function replaceOnce(html: string, place: string, content: string): string {
  if (!html.includes(place)) throw new Error(`index.html has no ${place}`);
  return html.replace(place, () => content);
}

export function entryDocument(options: EntryDocumentOptions): Plugin {
  let bootFile = '';
  return {
    name: 'gearloom-entry-document',
    apply: 'build',
    async buildStart() {
      const source = await bundleBoot(options);
      const hash = createHash('sha256').update(source).digest('base64url').slice(0, 8);
      bootFile = `assets/boot-${hash}.js`;
      this.emitFile({ type: 'asset', fileName: bootFile, source });
    },
    transformIndexHtml: {
      order: 'post',
      async handler(html) {
        const withBoot = replaceOnce(html, BOOT_PLACE, `<script src="./${bootFile}"></script>`);
        return replaceOnce(withBoot, CARD_PLACE, await prerender(options));
      },
    },
  };
}
