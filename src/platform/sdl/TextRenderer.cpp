/*
 * Turns label text into white SDL textures and keeps them for reuse. Render looks a block up by
 * size, wrap, alignment and text; on a miss WrapLines breaks the text into lines, RenderLine draws
 * each as runs of neighbouring characters that share a font, and the stacked lines become one
 * texture. Measure and Fit use the same WrapLines and Width, so sizes follow the same line breaks
 * as the picture. Fonts, glyph advances, fits and blocks are cached separately. EndFrame has to
 * follow each frame, because its counter gives the blocks their age.
 */
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/Log.h"

namespace sh {

namespace {
// Age in frames past which an unused block goes. EndFrame sweeps on every 60th frame, or when over
// the byte limit, so a block can outlive this a little.
constexpr uint64_t kKeepFrames = 300;

// Decodes one UTF-8 character at `at` and moves past it; a bad byte reads as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& at) {
  // A plain char may be signed, and a byte from 0x80 up would then be negative and pass for ASCII.
  auto c = static_cast<unsigned char>(s[at]);
  int extra = c < 0x80             ? 0
              : (c & 0xE0) == 0xC0 ? 1
              : (c & 0xF0) == 0xE0 ? 2
              : (c & 0xF8) == 0xF0 ? 3
                                   : -1;
  // Also catches a character cut off by the end of the string: three bytes starting at index 5 of
  // 7 need index 7. Only one byte is skipped, so `at` still grows and the callers' loops end.
  if (extra < 0 || at + static_cast<size_t>(extra) >= s.size()) {
    ++at;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. For C3
  // A9 that leaves 3, and (3 << 6) | 0x29 gives U+00E9.
  uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
  for (size_t i = 1; i <= static_cast<size_t>(extra); ++i) {
    auto b = static_cast<unsigned char>(s[at + i]);
    if ((b & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  at += static_cast<size_t>(extra) + 1;
  return cp;
}

std::string TrimEnd(const std::string& s) {
  // Text of nothing but spaces comes back empty.
  size_t last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// At most TextRenderer::kMaxTextBytes, cut before a character that would not fit whole.
std::string Capped(const std::string& text) {
  if (text.size() <= TextRenderer::kMaxTextBytes) return text;
  // text[end] is the first byte left out. If it continues a character, the cut moves back to that
  // character's first byte: a three-byte character starting at 4095 is dropped whole.
  size_t end = TextRenderer::kMaxTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) ||
         (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Closing punctuation that must not start a line: it stays with the character before it.
bool ClosesLine(uint32_t cp) {
  constexpr std::u32string_view kClosers = U"、。〉》」』】〕！），．：；？!),.:;?";
  return kClosers.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// The units a line may break after: a word with its trailing spaces, or one
// character of a script without spaces.
std::vector<std::string> Pieces(const std::string& paragraph) {
  // Joined together, the pieces give back the paragraph byte for byte, so WrapLines can build
  // lines by appending them. No piece is empty.
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at < paragraph.size()) {
    size_t begin = at;
    uint32_t cp = NextCodepoint(paragraph, at);
    if (cp != ' ' && !BreaksAnywhere(cp)) {
      // `probe` reads ahead and `at` follows only once the character is known to belong to the
      // word, so a break leaves `at` in front of the character that ended it.
      for (size_t probe = at; probe < paragraph.size(); at = probe) {
        uint32_t next = NextCodepoint(paragraph, probe);
        if (next == ' ' || BreaksAnywhere(next)) break;
      }
    }
    while (at < paragraph.size() && paragraph[at] == ' ') ++at;
    // `cp` is the first character of this piece. "漢字、" gives "漢" and "字、"; after a space the mark
    // stays a piece of its own, since the line may break there.
    if (ClosesLine(cp) && !pieces.empty() && pieces.back().back() != ' ')
      pieces.back() += paragraph.substr(begin, at - begin);
    else
      pieces.push_back(paragraph.substr(begin, at - begin));
  }
  return pieces;
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> fontChain)
    : renderer_(renderer) {
  // Indices into chain_ count only the files kept here, in order of preference.
  for (auto& path : fontChain) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
      chain_.push_back(std::move(path));
    else
      Log::Error("Font file {0} is missing; skipped.", path.string());
  }
  if (chain_.empty()) Log::Error("No font could be found; text labels are not drawn.");
}

// Must run while the SDL renderer and SDL_ttf are still up, since it destroys textures and closes
// fonts.
TextRenderer::~TextRenderer() {
  Clear();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* TextRenderer::Font(size_t index, int pixelSize) {
  auto key = std::make_pair(index, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(chain_[index].string().c_str(), pixelSize);
  if (!font)
    Log::Error("Font {0} could not be opened: {1}", chain_[index].string(), TTF_GetError());
  // A failed open is stored as null too, so the file is tried and the error logged once per size.
  fonts_[key] = font;
  return font;
}

size_t TextRenderer::FontFor(uint32_t cp, int pixelSize) {
  for (size_t i = 0; i < chain_.size(); ++i) {
    TTF_Font* f = Font(i, pixelSize);
    if (f && TTF_GlyphIsProvided32(f, cp)) return i;
  }
  // No font has the character, so the first one takes it. Index 0 exists only when chain_ is not
  // empty, which is why WrapLines, Measure and Render test HasFont before measuring.
  return 0;
}

int TextRenderer::Advance(uint32_t cp, int pixelSize) {
  // Pixel size in the upper 32 bits, code point in the lower: size 24 and 'A' give 0x1800000041.
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) | cp;
  if (auto known = advances_.find(key); known != advances_.end()) return known->second;
  int advance = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (TTF_Font* f = Font(FontFor(cp, pixelSize), pixelSize);
      !f || TTF_GlyphMetrics32(f, cp, &minX, &maxX, &minY, &maxY, &advance) != 0)
    advance = 0;
  // Emptying it costs only time, as advances are looked up again on demand.
  if (advances_.size() > 65536) advances_.clear();
  advances_.emplace(key, advance);
  return advance;
}

std::vector<TextRenderer::Run> TextRenderer::Runs(const std::string& text, int pixelSize) {
  std::vector<Run> runs;
  size_t at = 0;
  while (at < text.size()) {
    size_t begin = at;
    const size_t chosen = FontFor(NextCodepoint(text, at), pixelSize);
    if (runs.empty() || runs.back().font != chosen) runs.push_back(Run{chosen, {}});
    // Copies the original bytes, not the decoded character, so a malformed byte reaches SDL_ttf as
    // it was.
    runs.back().text.append(text, begin, at - begin);
  }
  return runs;
}

int TextRenderer::Width(const std::string& text, int pixelSize) {
  int total = 0;
  for (const Run& run : Runs(text, pixelSize)) {
    int w = 0;
    int h = 0;
    // A run that cannot be measured adds nothing; RenderLine likewise skips a run without a font.
    if (TTF_Font* f = Font(run.font, pixelSize);
        f && TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0)
      total += w;
  }
  return total;
}

int TextRenderer::WidestPiece(const std::string& text, int pixelSize) {
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    // Without a further newline this is the text's end, and start then becomes size + 1, which
    // ends the loop.
    size_t newline = std::min(text.find('\n', start), text.size());
    for (const std::string& piece : Pieces(text.substr(start, newline - start)))
      widest = std::max(widest, Width(TrimEnd(piece), pixelSize));
    start = newline + 1;
  }
  return widest;
}

int TextRenderer::LineHeight(int pixelSize) {
  // The first font sets the height of every line, whichever fonts its runs use, so lines stay
  // evenly spaced.
  TTF_Font* f = Font(0, pixelSize);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

void TextRenderer::CutWideLine(std::string& line, int pixelSize, int wrapPixels,
                               std::vector<std::string>& lines) {
  // Measuring the whole rest after every cut made a long word cost its length squared. The
  // advances find about where each line ends; exact widths are taken only of that line's length.
  size_t start = 0;
  while (start < line.size()) {
    std::vector<size_t> ends;  // character boundaries after `start`, a little past the estimate
    int estimate = 0;
    size_t past = 0;
    // Goes on until four boundaries lie past the width, as summed advances only approximate the
    // measured width. With a wrap of 100 and advances of 30 it stops at 210, with seven
    // boundaries.
    for (size_t at = start; at < line.size() && past < 4;) {
      estimate += Advance(NextCodepoint(line, at), pixelSize);
      ends.push_back(at);
      if (estimate > wrapPixels) ++past;
    }
    auto fits = [&](size_t end) {
      return Width(TrimEnd(line.substr(start, end - start)), pixelSize) <= wrapPixels;
    };
    // The longest of them that fits, at least one character.
    size_t lo = 0;
    // Binary search: `lo` is the longest end known to fit, `hi` the shortest known not to. ends[0]
    // is taken unmeasured, so even a character wider than the wrap moves `start` on.
    size_t hi = ends.size();
    while (lo + 1 < hi) {
      const size_t mid = (lo + hi) / 2;
      if (fits(ends[mid]))
        lo = mid;
      else
        hi = mid;
    }
    const size_t end = ends[lo];
    // The rest fits, or is a single character. It stays in `line` so that WrapLines can append the
    // next piece to it.
    if (end >= line.size()) break;
    lines.push_back(line.substr(start, end - start));
    start = end;
  }
  line.erase(0, start);
}

std::vector<std::string> TextRenderer::WrapLines(const std::string& whole, int pixelSize,
                                                 int wrapPixels) {
  const std::string text = Capped(whole);
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t newline = text.find('\n', start);
    std::string paragraph =
        text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    if (wrapPixels <= 0 || !HasFont()) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      for (const std::string& piece : Pieces(paragraph)) {
        // Trailing spaces may hang over the edge without forcing a break. An empty line takes any
        // piece, so a too wide one is cut below instead of leaving a blank line before it.
        if (line.empty() || Width(TrimEnd(line + piece), pixelSize) <= wrapPixels) {
          line += piece;
        } else {
          lines.push_back(TrimEnd(line));
          line = piece;
        }
        // A word wider than the whole line is cut between characters.
        if (Width(TrimEnd(line), pixelSize) > wrapPixels)
          CutWideLine(line, pixelSize, wrapPixels, lines);
      }
      // Runs for an empty paragraph too, so "a\n\nb" gives three lines and the blank one keeps its
      // height.
      lines.push_back(TrimEnd(line));
    }
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  return lines;
}

Vec2 TextRenderer::Measure(const std::string& text, int pixelSize, int wrapPixels) {
  if (!HasFont() || text.empty()) return {0.0f, 0.0f};
  std::vector<std::string> lines = WrapLines(text, pixelSize, wrapPixels);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Width(line, pixelSize));
  return Vec2{static_cast<float>(widest),
              static_cast<float>(LineHeight(pixelSize) * static_cast<int>(lines.size()))};
}

TextRenderer::Fitted TextRenderer::Fit(const std::string& text, int pixelSize, int minPixelSize,
                                       int boxWidth, int boxHeight) {
  // The text comes last: the numbers contain no spaces, so two different requests cannot build the
  // same key.
  const std::string key = std::to_string(pixelSize) + ' ' + std::to_string(minPixelSize) + ' ' +
                          std::to_string(boxWidth) + ' ' + std::to_string(boxHeight) + ' ' + text;
  if (auto known = fits_.find(key); known != fits_.end()) return known->second;
  if (fits_.size() > 1024) fits_.clear();  // labels change with the language; keep it small
  const Fitted fit = FitUncached(Capped(text), pixelSize, minPixelSize, boxWidth);
  fits_.emplace(key, fit);
  return fit;
}

TextRenderer::Fitted TextRenderer::FitUncached(const std::string& text, int pixelSize,
                                               int minPixelSize, int boxWidth) {
  // std::clamp needs its lower bound no higher than its upper, hence the inner max. A minimum
  // above `pixelSize` becomes `pixelSize`.
  const int smallest = std::clamp(minPixelSize, 1, std::max(1, pixelSize));
  Fitted fit{std::max(1, pixelSize), 0, Measure(text, std::max(1, pixelSize), 0)};
  while (fit.size.x > static_cast<float>(boxWidth) && fit.pixelSize > smallest) {
    // Jump close to the size that fits, then step, since glyph widths do not scale exactly.
    int guess = static_cast<int>(static_cast<float>(fit.pixelSize) * static_cast<float>(boxWidth) /
                                 fit.size.x);
    // For size 40, width 300 and box 200 the guess is 26. The upper bound of one less than the
    // current size makes each round shrink the text, so the loop ends.
    fit.pixelSize = std::clamp(guess, smallest, fit.pixelSize - 1);
    fit.size = Measure(text, fit.pixelSize, 0);
  }
  if (fit.size.x <= static_cast<float>(boxWidth)) return fit;
  // Lines break between words only: a word too wide for the box shrinks the text a little
  // further rather than being cut.
  const int floor = std::max(1, smallest * 3 / 4);
  while (fit.pixelSize > floor && WidestPiece(text, fit.pixelSize) > boxWidth) --fit.pixelSize;
  // At least 1, because 0 would turn wrapping off in WrapLines.
  fit.wrapPixels = std::max(1, boxWidth);
  fit.size = Measure(text, fit.pixelSize, fit.wrapPixels);
  return fit;
}

Vec2 TextRenderer::PreferredSize(const TextLabel& label) {
  // Rounds to the nearest pixel. A wrap width that rounds to 0 breaks at newlines only.
  int size = std::max(1, static_cast<int>(label.fontSize + 0.5f));
  return Measure(label.text, size, static_cast<int>(label.wrapWidth + 0.5f));
}

// The caller owns the returned surface and must free it; null means it could not be created.
SDL_Surface* TextRenderer::RenderLine(const std::string& line, int pixelSize) {
  int height = LineHeight(pixelSize);
  int width = std::max(1, Width(line, pixelSize));
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Transparent but white: if the texture is filtered when scaled, black in these pixels would
  // darken the glyph edges.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  int x = 0;
  for (const Run& run : Runs(line, pixelSize)) {
    TTF_Font* f = Font(run.font, pixelSize);
    if (!f || run.text.empty()) continue;
    SDL_Surface* piece = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!piece) continue;
    // Runs never overlap: copy them as they are instead of blending onto transparency.
    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
    // Centres a run whose font has another height. A taller one starts above the surface and loses
    // rows at top and bottom.
    SDL_Rect to{x, (height - piece->h) / 2, piece->w, piece->h};
    SDL_BlitSurface(piece, nullptr, out, &to);
    x += piece->w;
    SDL_FreeSurface(piece);
  }
  return out;
}

const TextRenderer::Block* TextRenderer::Render(const std::string& text, int pixelSize,
                                                int wrapPixels, TextLabel::Align align) {
  if (!HasFont() || text.empty() || pixelSize <= 0) return nullptr;
  std::string key = std::to_string(pixelSize) + '/' + std::to_string(wrapPixels) + '/' +
                    std::to_string(static_cast<int>(align)) + '/' + text;
  // A miss inserts an empty entry here, so the failure paths below erase it again. The returned
  // pointer holds until EndFrame or Clear drops the block.
  Cached& cached = blocks_[key];
  cached.lastUsed = frame_;
  if (cached.block.texture) return &cached.block;

  std::vector<std::string> lines = WrapLines(text, pixelSize, wrapPixels);
  std::vector<SDL_Surface*> surfaces;
  int width = 1;
  for (const std::string& line : lines) {
    // A failed line keeps its null place, because the index decides how far down a line is drawn.
    surfaces.push_back(RenderLine(line, pixelSize));
    if (surfaces.back()) width = std::max(width, surfaces.back()->w);
  }
  int lineHeight = LineHeight(pixelSize);
  int height = std::max(1, lineHeight * static_cast<int>(lines.size()));
  SDL_Surface* block =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block) SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  // Runs even without a block, since the line surfaces must be freed either way.
  for (size_t i = 0; i < surfaces.size(); ++i) {
    SDL_Surface* s = surfaces[i];
    if (!s) continue;
    if (block) {
      // In a block 200 wide, a line of 120 starts at 0, 80 or 40 for left, right or centre.
      int x = align == TextLabel::Align::Left    ? 0
              : align == TextLabel::Align::Right ? width - s->w
                                                 : (width - s->w) / 2;
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect to{x, lineHeight * static_cast<int>(i), s->w, s->h};
      SDL_BlitSurface(s, nullptr, block, &to);
    }
    SDL_FreeSurface(s);
  }
  if (!block) {
    blocks_.erase(key);
    return nullptr;
  }
  cached.block.texture = SDL_CreateTextureFromSurface(renderer_, block);
  cached.block.width = width;
  cached.block.height = height;
  SDL_FreeSurface(block);
  if (!cached.block.texture) {
    blocks_.erase(key);
    return nullptr;
  }
  SDL_SetTextureBlendMode(cached.block.texture, SDL_BLENDMODE_BLEND);
  // Four bytes per pixel. Counted only once the texture exists, and stored so that Drop subtracts
  // the same amount.
  cached.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  bytes_ += cached.bytes;
  return &cached.block;
}

void TextRenderer::Drop(std::unordered_map<std::string, Cached>::iterator it) {
  if (it->second.block.texture) SDL_DestroyTexture(it->second.block.texture);
  bytes_ -= it->second.bytes;
  // Invalidates `it` alone; an unordered_map keeps its other iterators, which both loops in
  // EndFrame depend on.
  blocks_.erase(it);
}

void TextRenderer::EndFrame(bool drawn) {
  // Taken before the increment, as Render stamped this frame's blocks with the same number. If
  // frame 7 is drawn and 8 and 9 are skipped, blocks stamped 7 still count as on screen.
  if (drawn) lastDrawn_ = frame_;
  ++frame_;
  const bool over = bytes_ > kMaxBytes;
  if (frame_ % 60 != 0 && !over) return;
  auto onScreen = [this](const Cached& cached) { return cached.lastUsed == lastDrawn_; };
  if (over) {
    std::vector<std::unordered_map<std::string, Cached>::iterator> byAge;
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
      if (!onScreen(it->second)) byAge.push_back(it);
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : byAge) {
      // Stops as soon as the total is within the limit. Blocks on screen are not in the list, so
      // the total may stay above it.
      if (bytes_ <= kMaxBytes) break;
      Drop(it);
    }
  }
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    auto next = std::next(it);
    if (!onScreen(it->second) && frame_ - it->second.lastUsed > kKeepFrames) Drop(it);
    it = next;
  }
}

// Pointers from Render are dead after this. Fonts and advances stay, as they depend on the font
// files and not on any label.
void TextRenderer::Clear() {
  fits_.clear();
  for (auto& [key, cached] : blocks_)
    if (cached.block.texture) SDL_DestroyTexture(cached.block.texture);
  blocks_.clear();
  bytes_ = 0;
}

}  // namespace sh
