// Route table lookup: literal segments and ":name" parameters; the first matching route wins.

function compile(pattern) {
  const names = [];
  const source = pattern
    .split('/')
    .map((segment) => {
      if (!segment.startsWith(':')) return segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
      names.push(segment.slice(1));
      return '([^/]+)';
    })
    .join('/');
  return { regex: new RegExp(`^${source}$`), names };
}

function safeDecode(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

export function createRouter(routes) {
  const compiled = routes.map(([method, pattern, handler]) => ({
    method,
    handler,
    ...compile(pattern),
  }));
  return {
    // Answers {handler, params}, {methodNotAllowed: true} when only the method differs, or null.
    match(method, pathname) {
      let pathKnown = false;
      for (const route of compiled) {
        const found = route.regex.exec(pathname);
        if (!found) continue;
        pathKnown = true;
        if (route.method !== method) continue;
        const params = {};
        route.names.forEach((name, i) => {
          params[name] = safeDecode(found[i + 1]);
        });
        return { handler: route.handler, params };
      }
      return pathKnown ? { methodNotAllowed: true } : null;
    },
  };
}
