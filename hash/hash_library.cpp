// Start of the hash library.
#include "hash/hash_library.h"

#include "hash/checksum.h"
#include "hash/haval.h"
#include "hash/md5.h"
#include "hash/ripemd.h"
#include "hash/sapphire.h"
#include "hash/sha.h"
#include "hash/snefru.h"
#include "hash/square.h"
#include "hash/tiger.h"

#include <mutex>

// Registers the 28 hash and checksum classes with RegisterHash. The order of the table below is
// the order the registry keeps. Each description is filled in, so RegisterHash never has to build
// a default name from a class name.
void StartHashLibrary()
{
    // std::call_once makes concurrent first callers wait until one of them has finished
    // registering. If the lambda throws, the flag stays unset and a later call runs it again.
    static std::once_flag once;
    std::call_once(once, [] {
        struct Entry {
            const THashClass* cls;
            const char* description;
            const char* group;
        };
        // Fifteen "Hash" entries come first, then five "Checksum" entries. The count of 28 depends
        // on this table: adding or removing a line changes what the registry holds.
        const Entry entries[] = {
            {&HashClass<THashMD4>(), "Message Digest 4", "Hash"},
            {&HashClass<THashMD5>(), "Message Digest 5", "Hash"},
            {&HashClass<THashSHA>(), "Secure Hash Algorithm", "Hash"},
            {&HashClass<THashSHA1>(), "Secure Hash Algorithm 1", "Hash"},
            {&HashClass<THashRipeMD128>(), "Ripe Message Digest 128", "Hash"},
            {&HashClass<THashRipeMD160>(), "Ripe Message Digest 160", "Hash"},
            {&HashClass<THashRipeMD256>(), "Ripe Message Digest 256", "Hash"},
            {&HashClass<THashRipeMD320>(), "Ripe Message Digest 320", "Hash"},
            {&HashClass<THashHaval128>(), "Haval-128", "Hash"},
            {&HashClass<THashHaval160>(), "Haval-160", "Hash"},
            {&HashClass<THashHaval192>(), "Haval-192", "Hash"},
            {&HashClass<THashHaval224>(), "Haval-224", "Hash"},
            {&HashClass<THashHaval256>(), "Haval-256", "Hash"},
            {&HashClass<THashSapphire128>(), "Sapphire II-128", "Hash"},
            {&HashClass<THashSapphire160>(), "Sapphire II-160", "Hash"},
            {&HashClass<THashSapphire192>(), "Sapphire II-192", "Hash"},
            {&HashClass<THashSapphire224>(), "Sapphire II-224", "Hash"},
            {&HashClass<THashSapphire256>(), "Sapphire II-256", "Hash"},
            {&HashClass<THashSapphire288>(), "Sapphire II-288", "Hash"},
            {&HashClass<THashSapphire320>(), "Sapphire II-320", "Hash"},
            {&HashClass<THashSnefru>(), "Snefru-256", "Hash"},
            {&HashClass<THashSquare>(), "Square", "Hash"},
            {&HashClass<THashTiger>(), "Tiger", "Hash"},
            {&HashClass<THashXOR16>(), "XOR-16", "Checksum"},
            {&HashClass<THashXOR32>(), "XOR-32", "Checksum"},
            {&HashClass<THashCRC16CCITT>(), "CRC-16 CCITT", "Checksum"},
            {&HashClass<THashCRC16Standard>(), "CRC-16 Standard", "Checksum"},
            {&HashClass<THashCRC32>(), "CRC-32", "Checksum"},
        };
        // Each entry is registered separately, and the bool result of RegisterHash is not looked
        // at.
        for (const Entry& e : entries)
            RegisterHash(e.cls, e.description, e.group);
    });
}
