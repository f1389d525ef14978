import { useCallback, useEffect, useRef, useState } from 'preact/hooks';

export interface LogoChoice {
  /** A new logo chosen and not yet uploaded. */
  file: File | null;
  /** The local address of its image, for the preview. */
  preview: string | null;
  choose: (file: File) => void;
  drop: () => void;
}

/** A logo file chosen for upload, with a local preview address released when no longer shown. */
export function useLogoChoice(): LogoChoice {
  const [chosen, setChosen] = useState<{ file: File; preview: string } | null>(null);
  const preview = useRef<string | null>(null);

  const replace = useCallback((next: { file: File; preview: string } | null) => {
    if (preview.current) URL.revokeObjectURL(preview.current);
    preview.current = next?.preview ?? null;
    setChosen(next);
  }, []);

  useEffect(
    () => () => {
      if (preview.current) URL.revokeObjectURL(preview.current);
    },
    [],
  );

  return {
    file: chosen?.file ?? null,
    preview: chosen?.preview ?? null,
    choose: useCallback(
      (file: File) => replace({ file, preview: URL.createObjectURL(file) }),
      [replace],
    ),
    drop: useCallback(() => replace(null), [replace]),
  };
}
