// A lesson runs against Quarkwell on this computer, or, where no program serves it (from a
// school's web server, say) or the address asks for it with ?world=page, against its world
// running in the page. The body names the world: data-world, the built-in world's name, or
// data-src, a .qw file beside the lesson; data-file, the title its controls give it.
import './../quarkwell-world.js';

const LINK = 'KlaxoCallsQuarkwell';
const asked = new URLSearchParams(globalThis.location.search).get('world');
const local = ['127.0.0.1', 'localhost', '[::1]'].includes(globalThis.location.hostname);
const inPage = asked === 'page' || (asked !== 'program' && !local);

if (inPage) {
  const { world, src, file } = document.body.dataset;
  const element = document.createElement('quarkwell-world');
  if (src) element.setAttribute('src', src);
  else element.setAttribute('world', world);
  element.setAttribute('name', file);
  element.setAttribute('link', LINK);
  // The lesson shows its world through its own controls; the element keeps the world running.
  element.hidden = true;
  document.body.append(element);
  for (const note of document.querySelectorAll('.note')) note.hidden = true;
}
