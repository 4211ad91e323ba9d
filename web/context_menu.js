// SPDX-License-Identifier: GPL-3.0-or-later
// A context menu in HTML with the look and the keys of the desktop's: opened at the pointer,
// its entries gone through by the arrow keys (round from the last to the first), chosen by
// Enter or a click, closed by Escape or a press anywhere else; the focus then goes back to the
// control it was opened on.

let openMenu = null; // the one menu open, with its close()

// entries: { text, choose } each, null for a separator. x, y: viewport coordinates.
export function showContextMenu(entries, x, y, owner) {
  if (openMenu !== null) openMenu.close(false);
  const menu = document.createElement('div');
  menu.className = 'context-menu';
  menu.setAttribute('role', 'menu');
  menu.tabIndex = -1;
  const items = [];
  for (const entry of entries) {
    const element = document.createElement('div');
    if (entry === null) {
      element.className = 'separator';
      element.setAttribute('role', 'separator');
    } else {
      element.className = 'item';
      element.setAttribute('role', 'menuitem');
      element.tabIndex = -1;
      element.textContent = entry.text;
      items.push({ element, entry });
    }
    menu.appendChild(element);
  }
  document.body.appendChild(menu);
  // Inside the viewport, as a popup is kept on its screen.
  const width = document.documentElement.clientWidth;
  const height = document.documentElement.clientHeight;
  menu.style.left = Math.max(0, Math.min(x, width - menu.offsetWidth)) + 'px';
  menu.style.top = Math.max(0, Math.min(y, height - menu.offsetHeight)) + 'px';

  let active = -1;
  const activate = (index) => {
    if (active >= 0) items[active].element.classList.remove('active');
    active = index;
    if (active >= 0) {
      items[active].element.classList.add('active');
      items[active].element.focus();
    } else {
      menu.focus();
    }
  };
  const close = (giveBack) => {
    document.removeEventListener('pointerdown', outside, true);
    window.removeEventListener('blur', lost);
    window.removeEventListener('resize', lost);
    menu.remove();
    openMenu = null;
    if (giveBack && owner && owner.focus) owner.focus();
  };
  const choose = (index) => {
    close(true);
    items[index].entry.choose();
  };
  const outside = (event) => {
    if (!menu.contains(event.target)) close(false);
  };
  const lost = () => close(false);
  document.addEventListener('pointerdown', outside, true);
  window.addEventListener('blur', lost);
  window.addEventListener('resize', lost);

  // The desktop menu's keys: Down and Tab to the next entry, Up and Shift+Tab to the one
  // before, round at the ends; Enter chooses the active entry, or makes the first active.
  menu.addEventListener('keydown', (event) => {
    const n = items.length;
    const back = event.key === 'ArrowUp' || (event.key === 'Tab' && event.shiftKey);
    if (back) {
      activate(active <= 0 ? n - 1 : active - 1);
    } else if (event.key === 'ArrowDown' || event.key === 'Tab') {
      activate((active + 1) % n);
    } else if (event.key === 'Enter') {
      if (active >= 0) choose(active);
      else activate(0);
    } else if (event.key === 'Escape') {
      close(true);
    }
    // No other key reaches the window while the menu is open.
    event.preventDefault();
    event.stopPropagation();
  });
  // Chosen where a button is pressed and let go on the same entry, with either button.
  let pressed = -1;
  items.forEach(({ element }, index) => {
    element.addEventListener('pointerenter', () => activate(index));
    element.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      pressed = index;
    });
    element.addEventListener('pointerup', () => {
      if (pressed === index) choose(index);
      pressed = -1;
    });
  });
  menu.addEventListener('pointerleave', () => activate(-1));
  menu.addEventListener('contextmenu', (event) => event.preventDefault());
  menu.focus();
  openMenu = { close };
  return menu;
}
