#pragma once
// printer.inf in the data folder: the printer each printout went to last, so
// that the print dialog opens on it (label sheets on the label printer, the
// list on the office printer). One line per printout, "labels=" or "list="
// followed by the printer's name (or "pdf:" and a file).
#include <QString>

namespace listing {

inline constexpr char kPrinterInfName[] = "printer.inf";

enum class Printout { Labels, List };

// The printer stored for the printout; empty when there is none. Never
// throws: a file that cannot be read counts as none.
QString lastPrinter(const QString& dataFolder, Printout printout);
// Stores the printer for the printout, keeping the other printout's line.
// Throws FileError.
void rememberPrinter(const QString& dataFolder, Printout printout, const QString& printer);

} // namespace listing
