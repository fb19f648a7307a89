#pragma once
// Web requests over the network with libcurl, on a worker thread of their own.

namespace sh {

// Makes every WebClient of this program send through libcurl. Called once at start-up.
void UseCurlForWeb();

}  // namespace sh
