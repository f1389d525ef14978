import { useEffect, useState } from 'preact/hooks';
import { fetchLogoImage } from '../../core/logo-image';

/**
 * A local address of the logo at `address`, once it has loaded and passed its checks; null before,
 * without a logo, and for a logo that fails them, so that the brand shows as without a logo.
 */
export function useLogoImage(address: string | null): string | null {
  const [image, setImage] = useState<string | null>(null);
  useEffect(() => {
    setImage(null);
    if (!address) return;
    let current = true;
    let shown: string | null = null;
    void fetchLogoImage(address).then((blob) => {
      if (!current || !blob) return;
      shown = URL.createObjectURL(blob);
      setImage(shown);
    });
    return () => {
      current = false;
      if (shown) URL.revokeObjectURL(shown);
    };
  }, [address]);
  return image;
}
