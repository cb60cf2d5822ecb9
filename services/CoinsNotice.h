#pragma once
// What a purchase that the coins do not cover tells the player: a notice
// with the price and the balance ("Not enough coins: 1000 needed, you have
// 250."). The purchase itself changes nothing, as before.
class CoinsNotice {
public:
    static void tooFew(int price, int balance);
};
