// The guide's pages in reading order: a new page is its file and one more line here.
const GUIDE_PAGES = [
  ['index.html', 'Contents'],
  ['first-steps.html', 'First steps'],
  ['editing.html', 'Editing a world'],
  ['views.html', 'Views and cameras'],
  ['displays.html', 'The data displays'],
  ['projector.html', 'Projector mode and the displays\' numbers'],
  ['saving.html', 'Saving and sharing'],
  ['snooker.html', 'The snooker game'],
  ['lessons.html', 'Writing a lesson page'],
  ['lesson-builder.html', 'Building a lesson with the builder'],
];

// A classic script, not a module, so that the pages also work opened as files.
document.addEventListener('DOMContentLoaded', () => {
  const here = location.pathname.split('/').pop() || 'index.html';
  const at = GUIDE_PAGES.findIndex(([file]) => file === here);
  const link = ([file, title]) => {
    const a = document.createElement('a');
    a.href = file;
    a.textContent = title;
    return a;
  };

  const top = document.createElement('nav');
  top.className = 'guide';
  top.append(link(['index.html', 'Quarkwell Help']));
  if (at > 0) top.append(' › ', GUIDE_PAGES[at][1]);
  document.body.prepend(top);

  const contents = document.getElementById('contents');
  if (contents) {
    for (const page of GUIDE_PAGES.slice(1)) {
      const item = document.createElement('li');
      item.append(link(page));
      contents.append(item);
    }
  }

  if (at >= 0) {
    const bottom = document.createElement('nav');
    bottom.className = 'pages';
    if (at > 0) bottom.append(link(GUIDE_PAGES[at - 1]));
    if (at + 1 < GUIDE_PAGES.length) {
      const next = link(GUIDE_PAGES[at + 1]);
      next.className = 'next';
      bottom.append(next);
    }
    document.querySelector('main').append(bottom);
  }
});
