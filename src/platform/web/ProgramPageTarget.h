#pragma once

class QWebEnginePage;

// The list page's links name the frame "main" of an issue's frameset, which the program's own pages do not
// have. Named so, the top window of such a page takes them as that frame would: each link is followed in
// place, in the page's own process, where a window asked for by that name would be a page made for nothing
// and the view's own load of the link, in a page process started for it. A program's page that has a frame
// of that name leaves the name to the frame.
void nameProgramPagesMain(QWebEnginePage& page);
