/*
 * Builds one trace line and appends it to the error log; with `korzapisi` off it returns before
 * reading the clock.
 */
#include "invoices/books/zapisi.h"

#include "app/errors.h"

namespace invoices {

platform::status zapisi(const app::workspace& ws, const platform::decimal& svotaufa) {
  if (!ws.settings.korzapisi) return {};
  const std::string line =
      ws.env().now().time.to_string() + "." + ws.procedura + "." + svotaufa.to_string(2);
  return app::append_to_error_log(ws.env(), ws.program_dir(), line);
}

}  // namespace invoices
