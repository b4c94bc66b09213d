#pragma once
// Operation 17 as the authoring program runs it: the library's messages and
// progress routed to the user for the length of one save, and a failure told with
// the file concerned and the system's reason.
#include <string>

#include "app/authoring/user_interface.h"
#include "library/ltclib.h"

namespace ltpk {

struct LibraryLink;

// Told the progress of a long save (bytes done of the total); false asks the save to
// stop, as the user's cancel.
class SaveProgressSink {
 public:
  virtual ~SaveProgressSink() = default;
  virtual bool Continue(long long done, long long total) = 0;
  // The save has ended, before anything about it is shown: the progress goes.
  virtual void Finished() {}
};

enum class SaveOutcome { kSaved, kFailed, kStopped };

// Saves |document| to |utf8Path| as |kind|. What the library shows meanwhile goes to
// |ui| as error boxes; a failure gets one box more only when the library told
// nothing, and the last box of a failure carries the file, the system's reason and
// the item refused with what is wrong with it.
// With a |progress| sink the library's progress hook is its for the save; a save the
// sink stopped ends with nothing shown (kStopped). Without one the hook is left alone.
SaveOutcome SaveWithLibrary(const LibraryLink& library, int document, const std::string& utf8Path, int kind,
                            UserInterface& ui, SaveProgressSink* progress);

}  // namespace ltpk
