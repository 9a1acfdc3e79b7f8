// Facts about the system and the session: the computer's and the user's names.
#pragma once
#include <optional>
#include <string>

namespace platform {

class SystemApi {
 public:
  virtual ~SystemApi() = default;
  // GetComputerName into 256 characters; nullopt on failure.
  virtual std::optional<std::wstring> ComputerName() = 0;
  // GetUserName into 255 characters; nullopt on failure.
  virtual std::optional<std::wstring> UserName() = 0;
};

SystemApi& RealSystemApi();

}  // namespace platform
