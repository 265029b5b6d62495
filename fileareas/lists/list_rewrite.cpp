#include "fileareas/lists/list_rewrite.h"

#include "common/errors.h"
#include "common/fileops.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace tx {
namespace {

constexpr uint16_t kKeptAttributes = plat::kAttrReadOnly | plat::kAttrHidden | plat::kAttrSystem | plat::kAttrArchive;

// The temporary is the system's own work file: made where no link stands.
int CreateTemporary(std::string_view path) {
  plat::File file;
  int rc = plat::Create(file, path, plat::Share::DenyNone, true);
  if (rc != 0) return rc;
  return plat::Close(file);
}

}  // namespace

std::string WithExtension(std::string_view path, std::string_view extension) {
  const size_t name = path.find_last_of("\\:");
  const size_t start = name == std::string_view::npos ? 0 : name + 1;
  const size_t dot = path.find('.', start);
  std::string result(path.substr(0, dot));
  result.push_back('.');
  result.append(extension);
  return result;
}

void ListRewrite::CannotUpdate(int code) {
  ctx_.CountError();
  ctx_.Line("1Cannot update " + path_ + " " + ErrorText(code));
}

void ListRewrite::RemoveTemporary() { FileDelete(temp_); }

bool ListRewrite::Begin(std::string_view kind) {
  ctx_.Screen.ShowStep("Checking", kind, path_);
  // A list whose temporary would be itself would be cut to nothing.
  if (EqualNoCase(path_, temp_)) {
    CannotUpdate(plat::kErrAccessDenied);
    return false;
  }
  int rc = EnsureFile(path_);
  if (rc == 0) rc = plat::GetAttributes(path_, attributes_);
  if (rc == 0 && (attributes_ & plat::kAttrDirectory)) rc = plat::kErrAccessDenied;
  attributes_ &= kKeptAttributes;
  if (rc == 0) rc = in_.Open(path_, kModeReadRecords, kBufferSize);
  if (rc != 0) {
    in_.Close(true);
    CannotUpdate(rc);
    return false;
  }
  rc = CreateTemporary(temp_);
  if (rc == 0) {
    rc = out_.Open(temp_);
    if (rc != 0) {
      out_.Abandon();
      RemoveTemporary();
    }
  }
  if (rc != 0) {
    in_.Close(true);
    CannotUpdate(rc);
    return false;
  }
  return true;
}

void ListRewrite::Finish(int readError, uint16_t extraAttributes) {
  in_.Close(true);
  int rc = readError;
  if (rc != 0) {
    out_.Abandon();
  } else {
    rc = out_.Finish();
  }
  if (rc != 0) {
    CannotUpdate(rc);
    RemoveTemporary();
    return;
  }
  if (FirstErrorCode() != 0) return;

  if (out_.Written() == 0) {
    // The list is gone.
    RemoveTemporary();
    if (attributes_ & plat::kAttrReadOnly) plat::SetAttributes(path_, 0);
    rc = FileDelete(path_);
    if (rc != 0) {
      plat::SetAttributes(path_, attributes_);
      CannotUpdate(rc);
    }
    return;
  }

  const uint16_t attributes = attributes_ | extraAttributes;
  rc = attributes != 0 ? plat::SetAttributes(temp_, attributes) : 0;
  if (rc != 0) {
    CannotUpdate(rc);
    plat::SetAttributes(temp_, 0);
    RemoveTemporary();
    return;
  }
  rc = plat::ReplaceFile(temp_, path_);
  if (rc != 0) {
    ctx_.CountError();
    ctx_.Line("1Error moving file: " + ErrorText(rc));
    ctx_.Line("1-Move(" + temp_ + " to " + path_ + ")");
    if (attributes != 0) plat::SetAttributes(temp_, 0);
    RemoveTemporary();
  }
}

}  // namespace tx
