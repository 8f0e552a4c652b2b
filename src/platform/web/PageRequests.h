#pragma once

class QUrl;
class QWebEngineProfile;

// What a page may fetch beside the navigations of the view (which the view checks itself): the local
// scheme's files and what the page makes of its own (data, blob). A local page reaches no network and
// no file address, by any means (requests, WebSocket, beacons, frames, pictures); a page of the network,
// which only a link the reader followed can show, keeps its own resources and reaches no local one.
bool mayRequest(const QUrl& url, const QUrl& initiator, bool mainFrame);

// Refuses, for every page of the profile, what mayRequest does not allow.
void guardPageRequests(QWebEngineProfile& profile);
