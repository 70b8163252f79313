#pragma once
// Values in the device store, optionally with a scrambled second copy under
// key + "mh". A protected value loads only when both copies agree, so a value
// edited by hand reads as absent ("").
#include <string>
#include <vector>

class SaveLoadData {
public:
    // The scramble key (six lower-case letters) and the 67-character table. Both come
    // from the settings asset; they must never change once data has been stored.
    static const std::string& khoaBiMat();
    static const std::vector<std::string>& banKyTu();

    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    static std::string LoadData(const std::string& varName, bool MaHoa);
    static void DeleteVar(const std::string& varName);
    static void DeleteAllVar(const std::string& varName);

    static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
    static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
    static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);

    // Re-reads the key and table from the settings (tests that change them).
    static void ReloadKey();

    // While a Batch lives, saves do not flush: everything written meanwhile (direct
    // entries too) reaches the disk in one transaction when the last Batch ends. A
    // claim that grants a prize and marks itself taken is one Batch, so a process
    // killed half-way keeps both or neither.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        static bool Open();  // some Batch lives now
        // Ends the batch now; false when the disk refused the writes (they stay pending).
        bool Commit();

    private:
        bool open_ = true;
    };
};
