import { useEffect, useState } from 'preact/hooks';
import type { ClaimFile } from '../../core/records';
import { fetchClaimFile } from '../../core/api/evaluation-claims';
import { Modal } from '../common/Modal';
import { Spinner } from '../common/Spinner';

/**
 * A claim's proof images, fetched with the user's authorisation one after another. Local copies
 * are released as soon as they are no longer shown: when the card goes, or a new run begins.
 */
export function ProofThumbnails({ claimId, files }: { claimId: number; files: ClaimFile[] }) {
  const [images, setImages] = useState<(string | undefined)[]>([]);
  const [zoomed, setZoomed] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    const created: string[] = [];
    void (async () => {
      for (const [index, file] of files.entries()) {
        if (!current) return;
        let bytes: Uint8Array<ArrayBuffer>;
        try {
          bytes = await fetchClaimFile(claimId, file.id);
        } catch {
          // A failed image keeps its spinner; the others still load.
          continue;
        }
        // An answer of a run that ended is never turned into an address.
        if (!current) return;
        const address = URL.createObjectURL(new Blob([bytes]));
        created.push(address);
        setImages((slots) => {
          const next = [...slots];
          next[index] = address;
          return next;
        });
      }
    })();
    return () => {
      current = false;
      created.forEach((address) => URL.revokeObjectURL(address));
    };
  }, [claimId, files]);

  if (files.length === 0) return null;
  return (
    <div class="zc-thumbs">
      {files.map((file, index) => {
        const image = images[index];
        const name = file.file_name || '材料图';
        return (
          <button
            key={file.id}
            type="button"
            class="zc-thumb"
            title={name}
            aria-label={image ? `查看 ${name}` : name}
            disabled={!image}
            onClick={() => image && setZoomed(image)}
          >
            {image ? <img src={image} alt="" /> : <Spinner label="加载中" />}
          </button>
        );
      })}
      {zoomed !== null && (
        <Modal
          label="证明材料"
          cardClass="zc-zoom-card"
          onCancel={() => setZoomed(null)}
          onMaskClick={() => setZoomed(null)}
        >
          <img class="zc-zoom" src={zoomed} alt="证明材料" />
          <button type="button" class="btn-ghost zc-zoom-close" onClick={() => setZoomed(null)}>
            关闭
          </button>
        </Modal>
      )}
    </div>
  );
}
