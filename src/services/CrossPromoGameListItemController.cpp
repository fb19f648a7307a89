/*
 * Builds one row of the promotion panel and brings in its icon while the row is already on screen.
 * Create lays out the widgets with a placeholder picture, and Setup fills in the texts and starts
 * a coroutine that downloads, decodes and registers the real one. If a step fails, the placeholder
 * stays and the row still works. The registered picture belongs to the row and is removed with it.
 */
#include "services/CrossPromoGameListItemController.h"

#include "platform/assets/RuntimeImages.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "platform/web/WebAddress.h"
#include "services/CrossPromoUIController.h"

namespace sh {

CrossPromoGameListItemController* CrossPromoGameListItemController::Create(Node* parent,
                                                                           const std::string& name,
                                                                           Vec3 at, int order) {
  Node* row = parent->CreateChild(name);
  row->localPosition = at;
  auto* item = row->AddComponent<CrossPromoGameListItemController>();
  MenuLayers& layers = item->layers_;
  item->button = layers.Button(row, "bg", "panelDark", Vec3{0, 0, 0}, Vec2{1100, 220}, order,
                               [item] { item->OpenGame(); });
  // The template's icon, kept when the game's own cannot be had.
  item->icon = layers.Sprite(row, "icon", "iconHero", Vec3{-440, 0, 0}, Vec2{72, 72}, order + 2);
  // Scales the 72-unit placeholder up to the icon box: 72 * 150 / 72 = 150. It stays half
  // transparent until a real icon takes over.
  item->icon->node()->localScale = Vec2{kIconSize / 72.0f, kIconSize / 72.0f};
  item->icon->color.a = 0.5f;
  item->titleText = layers.Text(row, "titleText", Vec3{-330, 40, 0}, 54, order + 2);
  item->titleText->align = TextLabel::Align::Left;
  item->descText = layers.Text(row, "descText", Vec3{-330, -40, 0}, 36, order + 2);
  item->descText->align = TextLabel::Align::Left;
  item->descText->wrapWidth = 780;
  layers.EnableButtons(true);
  return item;
}

CrossPromoGameListItemController::~CrossPromoGameListItemController() {
  // Nothing is cached between openings.
  if (!picture_.empty()) RuntimeImages::Instance().Remove(picture_);
}

void CrossPromoGameListItemController::Setup(const CrossPromoGameData& data) {
  game = data;
  titleText->text = game.gameName;
  descText->text = game.gameDesc;
  StartCoroutine(CoLoadIcon(game.gameIconURL));
}

// The address is a copy held in the coroutine, because the log lines after the waits still use it.
Routine CrossPromoGameListItemController::CoLoadIcon(std::string url) {
  WebRequest request = WebRequest::Get(url);
  request.headers.emplace_back("User-Agent", CrossPromoUIController::kUserAgent);
  WebOperation op = Engine::Instance().web.Send(std::move(request));
  // The reference stays valid across the wait, since `op` lives in the coroutine's frame.
  auto done = [&op] { return op.Done(); };
  co_await WaitUntil(done);
  const WebResponse& response = op.Response();
  if (response.Failed()) {
    Log::Info("{0}", response.error);
    iconDone = true;
    co_return;
  }
  // The picture's declared size is checked before decoding, and it is decoded off this thread.
  RuntimeImages& images = RuntimeImages::Instance();
  // Set before the job is submitted, so that decoding follows the same lockstep setting as the web
  // client.
  images.decoder().SetLockstep(Engine::Instance().web.Lockstep());
  PictureJob job = images.decoder().Submit(response.body);
  auto decoded = [&job] { return job.Done(); };
  co_await WaitUntil(decoded);
  // Marks the end of the attempt, good or bad. The flag iconLoaded is set further down, once the
  // picture is really shown.
  iconDone = true;
  std::optional<DecodedPicture> decodedPicture = job.TakePicture();
  if (!decodedPicture) {
    Log::Info("The icon at {0} is not used: {1}", url, job.Error());
    co_return;
  }
  std::optional<std::string> picture = images.Add(std::move(*decodedPicture));
  if (!picture) {
    Log::Info("The icon at {0} is not used: the pictures kept are too many", url);
    co_return;
  }
  // Remembered at once, so the destructor can release the picture.
  picture_ = *picture;
  const RuntimeImages::Image* image = RuntimeImages::Instance().Find(*picture);
  icon->spriteName = *picture;
  icon->drawMode = SpriteRenderer::DrawMode::Simple;
  icon->color.a = 1.0f;
  // One pixel per unit with its pivot at the lower-left corner, fitted into the icon box.
  const float scale = kIconSize / std::max(image->size.x, image->size.y);
  // The longer side decides the scale: a 300 by 200 picture gets 150 / 300 = 0.5 and is drawn 150
  // by 100. As the pivot is now a corner instead of the centre, the node moves half a box left and
  // down, from (-440, 0) to (-515, -75).
  icon->node()->localScale = Vec2{scale, scale};
  icon->node()->localPosition = Vec3{-440 - kIconSize / 2, -kIconSize / 2, 0};
  iconLoaded = true;
}

void CrossPromoGameListItemController::OpenGame() {
  Log::Info("Open game");
  Log::Info("{0}", game.storeURLAndroid);
  // The address comes from a downloaded list: only web pages go to the browser.
  if (!IsWebAddress(game.storeURLAndroid)) {
    Log::Warning("Store address refused, it is not an http(s) page: {0}", game.storeURLAndroid);
    return;
  }
  Engine::Instance().platform.OpenUrl(game.storeURLAndroid);
}

}  // namespace sh
