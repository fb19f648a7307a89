/*
 * Turns a failed write of the player's data into an alert with one OK button, and reports whether
 * that alert was shown by this call.
 */
#include "services/DataFolderNotice.h"

#include "platform/engine/Log.h"
#include "platform/services/OnlineServices.h"
#include "platform/storage/WriteFailures.h"
#include "world/MenuWidgets.h"

namespace sh {

bool ShowDataFolderNotice() {
  AlertDialog* alert = OnlineServices::Instance().alert.get();
  // The dialog is checked first, so that without one the failure is not taken and spent unseen.
  if (!alert) return false;
  std::optional<WriteFailure> failure = TakeWriteFailureNotice();
  if (!failure) return false;
  Log::Warning("The data folder {0} takes no writes ({1}); the player is told",
               failure->folder.string(), failure->reason);
  AlertContent content;
  content.title = MenuText("error.dataFolder.title");
  content.message = Log::Format(MenuText("error.dataFolder"), failure->folder.string());
  content.confirmText = MenuText("button.ok");
  alert->Show(std::move(content));
  return true;
}

}  // namespace sh
