// One page of an already sorted list, in the shape every paged list answers.
export function pageOf(records, page, pageSize, toRecord) {
  const start = (page - 1) * pageSize;
  return {
    items: records.slice(start, start + pageSize).map(toRecord),
    total: records.length,
    page,
    page_size: pageSize,
  };
}
