/*
 * Supplies the update phase with its file-list updaters as one fixed table.
 */
#include "tarnix/desc_updaters.h"

#include "fileareas/lists/file_lists.h"
#include "fileareas/ra/ra_file_base.h"

namespace tx {

std::span<const DescUpdater> TarnixDescUpdaters() {
  // Static because the returned span only points into this array.
  static constexpr DescUpdater kUpdaters[] = {UpdatePortal, UpdateMagicFiles, UpdateDescriptIon, UpdateFilesBbs,
                                                  UpdateRaFileBase};
  return kUpdaters;
}

}  // namespace tx
