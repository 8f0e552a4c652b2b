#pragma once

class QWebEnginePage;

// The list page's links name the frame "main" of an issue's frameset, which the program's own pages do not
// have. Named so, the top window of such a page takes them as the frame would: each link is followed in
// place, in the page's own process, where a window asked for by name would be another page and a load of
// the program's. A program's page that has a frame of that name keeps it for that frame.
void nameProgramPagesMain(QWebEnginePage& page);
