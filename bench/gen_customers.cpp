// Writes a realistic customer data folder:
//   gen_customers <folder> [records=500000] [product file every N records=50]
#include "customer_generator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without a folder argument it prints the usage and exits with 2.
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: gen_customers <folder> [records] [product-every]\n";
        return 2;
    }
    // A non-numeric argument reads as 0: zero records, or no product files when it is the third
    // argument.
    const int records = args.size() > 2 ? args[2].toInt() : 500000;
    const int every = args.size() > 3 ? args[3].toInt() : 50;
    const bench::GeneratedFiles out = bench::generateCustomerFolder(args[1], records, every);
    // Reports the customer file's path, the record count, its size in bytes and the number of
    // product files.
    QTextStream(stdout) << out.customerFile << ": " << records << " records, " << out.bytes << " bytes, "
                        << out.productFiles << " product files\n";
    return 0;
}
